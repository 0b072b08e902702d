#!/bin/sh
# The executable facing damaged and hostile files: what it exits with and says.
#   hostile_files.sh COLOURS_BINARY WORK_FOLDER
set -u
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect CODE TEXT NAME ARGS...: the run exits with CODE within 60 s and its standard
# error holds TEXT.
expect() {
  code=$1 text=$2 case=$3
  shift 3
  timeout 60 "$bin" --headless --seed 1 --frames 30 "$@" >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" -eq "$code" ] || fail "$case: exit $got, not $code ($(head -c 300 "$work/err"))"
  [ -z "$text" ] || grep -qF -- "$text" "$work/err" || fail "$case: the message lacks \"$text\": $(head -c 300 "$work/err")"
}

deep() {  # $1 opening, $2 middle, $3 closing, $4 depth
  python3 -c "import sys; o,m,c,n=sys.argv[1:]; sys.stdout.write(o*int(n)+m+c*int(n))" "$@"
}

d=$work/data
mkdir -p "$d" "$work/folder"
mkfifo "$work/fifo"
printf '{"frame":0,"key":"back"}\n{"frame":1,"touch":"press","finger":4294967296,"x":1,"y":1}\n' >"$work/finger.jsonl"
printf '{"frame":0,"touch":"press","finger":0,"x":1e999,"y":1}\n' >"$work/infinite.jsonl"
{
  echo '{"frame":0,"key":"back"}'
  echo "{\"frame\":1,\"async\":{\"kind\":\"x\",\"map\":$(deep '{"a":' 1 '}' 200000)}}"
} >"$work/deep.jsonl"

expect 2 "$work/folder" "a script that is a folder" --data-dir "$d" --script "$work/folder"
expect 2 "$work/fifo" "a script that is a FIFO" --data-dir "$d" --script "$work/fifo"
expect 2 "$work/folder" "settings that are a folder" --data-dir "$d" --settings "$work/folder"
expect 2 "$work/fifo" "settings that are a FIFO" --data-dir "$d" --settings "$work/fifo"
expect 2 "finger.jsonl: script line 2" "a finger past 4" --data-dir "$d" --script "$work/finger.jsonl"
expect 2 "infinite.jsonl: script line 1" "an endless coordinate" --data-dir "$d" --script "$work/infinite.jsonl"
expect 2 "deep.jsonl: script line 2" "a line nested 200000 deep" --data-dir "$d" --script "$work/deep.jsonl"

# A data folder that is a plain file.
: >"$work/plain"
expect 1 "not a folder" "a data folder that is a file" --data-dir "$work/plain"

# Files of the data folder that are FIFOs or folders read as missing: the game runs.
for name in platform.ini settings.ini ver session_timer; do
  f=$work/odd-$name
  mkdir -p "$f"
  mkfifo "$f/$name"
  expect 0 "" "a FIFO named $name" --data-dir "$f" --frames 300 --debug-log "$work/odd.log"
  grep -qF "$name is a FIFO" "$work/odd.log" || fail "a FIFO named $name: no debug line naming it"
done
mkdir -p "$work/odd-folder/settings.ini"
expect 0 "" "a folder named settings.ini" --data-dir "$work/odd-folder"

# Damaged files nested 100000 deep: the boot reads them as damaged, every launch.
b=$work/deep-data
mkdir -p "$b"
for name in ver session_timer discovered_rooms.map outfit_skin.dat remote_config_kept.json; do
  printf '{"map":{"k":%s},"sum":"0"}' "$(deep '[' '' ']' 100000)" >"$b/$name"
done
expect 0 "" "deep data files" --data-dir "$b" --frames 300 --debug-log "$work/deep.log"
grep -q "remote_config: kept values dropped: " "$work/deep.log" || fail "deep data files: the kept remote values were not dropped"
[ -e "$b/remote_config_kept.json" ] && fail "deep data files: the damaged kept remote values are still there"
expect 0 "" "the launch after deep data files" --data-dir "$b" --frames 300

# One copy per data folder: while one holds the lock, a second exits 1, changing nothing.
l=$work/locked
expect 0 "" "a first launch" --data-dir "$l"
before=$(cd "$l" && find . -type f -exec md5sum {} + | sort)
flock "$l/colours.lock" sh -c "
  timeout 60 '$bin' --headless --frames 30 --data-dir '$l' 2>'$work/second'
  echo \$? >'$work/second.code'"
[ "$(cat "$work/second.code")" = 1 ] || fail "a second copy: exit $(cat "$work/second.code"), not 1"
grep -q "already running" "$work/second" || fail "a second copy: no message: $(cat "$work/second")"
after=$(cd "$l" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "a second copy changed the first's files"

[ "$failures" -eq 0 ] && echo "all cases passed"
exit "$failures"
