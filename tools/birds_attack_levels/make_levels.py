#!/usr/bin/env python3
"""Authors the birds-attack game's fifty built-in levels and writes them as the table
routine action_games/birds_attack/wingtoss_levels.cpp. Not part of the game: run it by
hand after changing a layout rule, then check the levels stand (the level tests build
every one in the room and run its world for 10 s).

    python3 tools/birds_attack_levels/make_levels.py action_games/birds_attack/wingtoss_levels.cpp
"""
import json
import math
import random
import sys

# Shape outlines about the body origin (room px, y down), as the game's shapes have them.
BOX = lambda w, h: [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
SHAPES = {
    "oBlock": [BOX(64, 64)],
    "oHBlock": [BOX(128, 14)],
    "oDoubleHBlock": [BOX(192, 14)],
    "oPlatform": [BOX(160, 24)],
    "oRectangle": [BOX(48, 96)],
    "oTBlock": [[(-48, -32), (48, -32), (48, -12), (-48, -12)], [(-12, -12), (12, -12), (12, 32), (-12, 32)]],
    "oRectTriangle": [[(-32, 32), (32, 32), (-32, -32)]],
    "oHalfPyramid": [[(-64, 32), (64, 32), (0, -32), (-64, -32)]],
    "oTrapezoid": [[(-64, 24), (64, 24), (32, -24), (-32, -24)]],
    "oParallelogram": [[(-8, 16), (40, 16), (8, -16), (-40, -16)]],
    "oLBlock": [[(-32, -48), (-8, -48), (-8, 48), (-32, 48)], [(-8, 24), (32, 24), (32, 48), (-8, 48)]],
}
TOTALS = {"oHBlock": 147, "oRectTriangle": 99, "oBlock": 84, "oTBlock": 65, "oDoubleHBlock": 41,
          "oHalfPyramid": 22, "oPlatform": 22, "oRectangle": 20, "oTrapezoid": 18, "oLBlock": 8,
          "oParallelogram": 5}
STAGES = [(range(0, 5), 0, [1, 1, 1, 1, 1]), (range(5, 10), 8, [1, 1, 1, 1, 1]),
          (range(10, 16), 7, [1, 1, 1, 2, 1, 2]), (range(16, 21), 6, [1, 2, 1, 1, 2]),
          (range(21, 26), 4, [2, 2, 1, 1, 1]), (range(26, 32), 5, [1, 1, 1, 2, 1, 1]),
          (range(32, 38), 1, [2, 1, 1, 1, 2, 3]), (range(38, 44), 3, [2, 1, 2, 3, 4, 3]),
          (range(44, 50), 2, [2, 3, 3, 3, 2, 3])]
BLOCKS = [2, 3, 3, 4, 5, 6, 6, 7, 7, 7, 6, 7, 7, 8, 7, 8, 6, 7, 8, 8, 9, 9, 10, 10, 11, 11,
          10, 10, 11, 11, 12, 12, 12, 13, 13, 14, 14, 15, 13, 14, 15, 16, 15, 17, 15, 16, 17, 26, 17, 21]
TARGET_HALF_H = 25.6  # a 64-px target image at scale 0.8
TARGET_HALF_W = 19.2

LEVEL_0 = {"earth": {"x": 833, "y": 468},
           "blocks": {"b_oDoubleHBlock": [{"x": 988.99, "y": 460.86, "color": 0, "rotation": 0}],
                      "b_oHBlock": [{"x": 884, "y": 403.84, "color": 6, "rotation": -90.07}]},
           "birds": [{"x": 944.74, "y": 428.12, "color": "spr_flask_0"}], "balls": [0, 6, 8]}
LEVEL_1 = {"earth": {"x": 727, "y": 448},
           "blocks": {"b_oHBlock": [{"x": 811, "y": 383.82, "color": 0, "rotation": -90.01},
                                    {"x": 883.98, "y": 440.87, "color": 5, "rotation": -0.01}],
                      "b_oRectTriangle": [{"x": 769, "y": 415.8, "color": 7, "rotation": -90}]},
           "birds": [{"x": 849.47, "y": 408.14, "color": "spr_flask_0"}], "balls": [7, 0, 5]}
LEVEL_42_TARGETS = [(1285.02, 186.5), (1287.02, 296.69), (1438.89, 104.81), (1142.36, 105.05)]


def rotated(shape, rot):
    a = math.radians(rot)
    c, s = math.cos(a), math.sin(a)
    return [[(x * c - y * s, x * s + y * c) for x, y in poly] for poly in SHAPES[shape]]


def extent(shape, rot):
    pts = [p for poly in rotated(shape, rot) for p in poly]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), max(xs), min(ys), max(ys)


# A piece: a shape with a rotation that rests on a flat side. base/top: the half-widths of
# its footing and of the flat top it offers (0: nothing goes on it); h: its height.
class Piece:
    def __init__(self, shape, rot, top=None):
        self.shape, self.rot = shape, rot
        x0, x1, y0, y1 = extent(shape, rot)
        self.dy = y1  # body origin above its footing
        self.h = y1 - y0
        self.base = (x1 - x0) / 2
        self.top = self.base if top is None else top
        self.dx = -(x0 + x1) / 2  # body origin from the footprint's centre


FLAT = {
    "oBlock": [0, 90, -90, 180, 360],
    "oHBlock": [0, 180, -180, 360, -0.01, 0.02],
    "oDoubleHBlock": [0, 180, -180],
    "oPlatform": [0, 180, 360],
    "oRectangle": [0, 90, 180, -90],
    "oTrapezoid": [0, 180],
    "oTBlock": [180, -180],
}
CAPS = {
    "oRectTriangle": [0, -90, 270, -450, 360],
    "oHalfPyramid": [0, 360],
    "oTBlock": [180, -180, 540],
    "oParallelogram": [0],
    "oLBlock": [0, 360],
    "oHBlock": [90, -90, 270, -810],
    "oRectangle": [0, 180],
}


def top_of(shape, rot):
    if shape == "oTrapezoid":
        return 32 if rot % 360 == 0 else 64
    if shape == "oTBlock":
        return 12 if abs(rot % 360 - 180) < 1 else 48
    return None


def make_piece(shape, rot):
    return Piece(shape, rot, top_of(shape, rot))


class Level:
    def __init__(self):
        self.blocks = []  # (shape, x, height of the body origin above the plateau, rotation)
        self.targets = []  # (x, height above the plateau)

    def put(self, piece, cx, floor):
        self.blocks.append((piece.shape, cx + piece.dx, floor + piece.dy, piece.rot))


def build(shapes, targets, rng, cols, force):
    """Lays shapes out in columns on a plateau whose top is at height 0, x from 0: the
    first `targets` columns carry a target on top, the others a cap."""
    pool = list(shapes)
    rng.shuffle(pool)
    flats, caps = [], []
    for s in pool:
        if s in FLAT and not (s in CAPS and rng.random() < 0.3):
            flats.append(s)
        else:
            caps.append(s)
    cols = max(cols, targets)
    columns = [{"flat": [], "caps": []} for _ in range(cols)]
    for i, s in enumerate(flats):
        columns[i % cols]["flat"].append(s)
    per = rng.randint(1, 4)
    for i, s in enumerate(caps):
        k = targets + i % max(1, cols - targets) if cols > targets else None
        if k is None or len(columns[k]["caps"]) >= per:
            columns.append({"flat": [], "caps": [s]})
        else:
            columns[k]["caps"].append(s)
    for c in columns[:targets]:
        if not c["flat"]:
            return None
    order = list(range(len(columns)))
    rng.shuffle(order)
    lv = Level()
    x = 0.0
    while order:
        k = order.pop(0)
        c = columns[k]
        stack = [make_piece(s, rng.choice(FLAT[s])) for s in c["flat"]]
        # Narrow tops at the bottom, then the widest first; what would overhang too far
        # stands on the plateau beside the tower.
        stack.sort(key=lambda p: (p.top >= TARGET_HALF_W + 1, -p.base))
        kept, top = [], 1e9
        for p in stack:
            if kept and p.base > top + 70:
                columns.append({"flat": [p.shape], "caps": []})
                order.append(len(columns) - 1)
                continue
            kept.append(p)
            top = p.top
        stack = kept
        capped = []
        for s in c["caps"]:
            rot = force.pop(s) if s in force else rng.choice(CAPS[s])
            capped.append(make_piece(s, rot))
            if rot == 855.06 and stack:
                return None  # lying on its slanted side it stands on the plateau only
        group = sum(2 * p.base for p in capped) + 4 * max(0, len(capped) - 1)
        width = max([p.base for p in stack] + [group / 2] + [TARGET_HALF_W + 2])
        cx = x + width
        floor, top = 0.0, 0.0
        for p in stack:
            if floor > 0 and p.base > top + 40:
                return None  # too wide an overhang
            lv.put(p, cx, floor)
            floor += p.h
            top = p.top
        if capped:
            if floor > 0 and group / 2 > top + (40 if len(capped) == 1 else 4):
                return None
            at = cx - group / 2
            for p in capped:
                lv.put(p, at + p.base, floor)
                at += 2 * p.base + 4
        elif k < targets:
            if top < TARGET_HALF_W + 1:
                return None
            lv.targets.append((cx, floor + TARGET_HALF_H))
        x = cx + width + 12
    return lv


def fmt(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


def shape_plan(rng):
    """Deals the table's shapes over levels 2 to 49 (level 42 is drawn by hand), the block
    counts per level fixed."""
    left = dict(TOTALS)
    left["oDoubleHBlock"] -= 1 + 1
    left["oHBlock"] -= 3 + 8
    left["oRectTriangle"] -= 1
    left["oBlock"] -= 6
    for s, k in HAND_MADE_47.items():
        left[s] -= k
    tokens = [s for s, k in left.items() for _ in range(k)]
    capish = [s for s in tokens if s not in FLAT]
    flat = [s for s in tokens if s in FLAT]
    rng.shuffle(capish)
    rng.shuffle(flat)
    # Each level gets its share of the shapes that end a tower.
    plan, done, total, ci, fi = {}, 0, sum(BLOCKS[n] for n in range(2, 50) if n not in (42, 47)), 0, 0
    for n in range(2, 50):
        if n in (42, 47):
            continue
        done += BLOCKS[n]
        k = round(done * len(capish) / total) - ci
        k = min(k, BLOCKS[n])
        plan[n] = capish[ci:ci + k] + flat[fi:fi + BLOCKS[n] - k]
        ci += k
        fi += BLOCKS[n] - k
    assert ci == len(capish) and fi == len(flat), (ci, fi)
    return plan


def stage_of(n):
    for levels, colour, counts in STAGES:
        if n in levels:
            return colour, counts[n - levels.start]


def level_42():
    """Four targets: one on a gate's plank, one under it, two on towers either side."""
    lv = Level()
    ex, ey = 1000, 354.1
    def put(shape, rot, x, floor):
        p = make_piece(shape, rot)
        lv.blocks.append((shape, x - ex + p.dx, floor + p.dy, rot))
        return floor + p.h
    for cx in (1142.36, 1438.89):
        f = 0.0
        for _ in range(3):
            f = put("oBlock", 0, cx, f)
        f = put("oHBlock", 0, cx, f)
        f = put("oHBlock", 180, cx, f)
    put("oHBlock", 90, 1208, 0)
    put("oHBlock", -90, 1364, 0)
    put("oDoubleHBlock", 0, 1286, 128)
    f = put("oHBlock", 0, 1286, 0)
    put("oHBlock", 0, 1286, f)
    lv.targets = [(x - ex, ey - y) for x, y in LEVEL_42_TARGETS]
    return lv, ex, ey


def level_47():
    """The most blocks: a tall tower between two lower ones, its cap the table's highest block."""
    lv = Level()
    ex = 760
    def put(shape, rot, x, floor):
        p = make_piece(shape, rot)
        lv.blocks.append((shape, x - ex + p.dx, floor + p.dy, rot))
        return floor + p.h
    a = 1150
    f = put("oBlock", 0, a - 32, 0)
    put("oBlock", 0, a + 32, 0)
    f = put("oDoubleHBlock", 0, a, f)
    lv.targets.append((a - ex, f + TARGET_HALF_H))
    put("oHBlock", 90, a - 56, f)
    f = put("oHBlock", -90, a + 56, f)
    f = put("oDoubleHBlock", 180, a, f)
    put("oBlock", 0, a - 32, f)
    f = put("oBlock", 90, a + 32, f)
    f = put("oHBlock", 0, a, f)
    f = put("oTrapezoid", 0, a, f)
    f = put("oBlock", 0, a, f)
    put("oBlock", 0, a, f)
    b = 900
    f = put("oPlatform", 0, b, 0)
    put("oTBlock", 180, b - 50, f)
    f = put("oTBlock", -180, b + 50, f)
    f = put("oHBlock", 0, b, f)
    f = put("oBlock", 0, b, f)
    lv.targets.append((b - ex, f + TARGET_HALF_H))
    c = 1420
    put("oRectangle", 0, c - 40, 0)
    f = put("oRectangle", 180, c + 40, 0)
    f = put("oDoubleHBlock", 0, c, f)
    put("oBlock", 0, c - 34, f)
    f = put("oBlock", 0, c + 34, f)
    f = put("oHBlock", 0, c, f)
    lv.targets.append((c - ex, f + TARGET_HALF_H))
    put("oRectTriangle", 0, 1530, 0)
    put("oRectTriangle", -90, 1600, 0)
    put("oBlock", 0, 1301, 0)
    highest = max(h for _, _, h, _ in lv.blocks)
    return lv, ex, highest - 3.38


HAND_MADE_47 = {"oBlock": 10, "oDoubleHBlock": 3, "oHBlock": 5, "oTrapezoid": 1, "oRectTriangle": 2,
                "oPlatform": 1, "oTBlock": 2, "oRectangle": 2}


# Levels whose layout sets one bound of the table exactly.
SPECIAL = {2: "earth_x_min", 6: "earth_x_max", 9: "earth_y_min", 20: "block_y_max",
           30: "target_x_max", 40: "block_x_max"}


def place(n, lv, stage, r, special, check=True):
    left0 = min([b[1] + extent(b[0], b[3])[0] for b in lv.blocks] + [t[0] - TARGET_HALF_W for t in lv.targets])
    room = 1656.85 - 60 - (max(b[1] for b in lv.blocks) - left0)
    ex = {"earth_x_min": 617, "earth_x_max": 1230}.get(special, fmt(r.uniform(617, max(617, min(1000, room)))))
    lo = max([345, max(b[2] for b in lv.blocks) - 3.38] + [t[1] + 35.06 for t in lv.targets])
    ey = {"earth_y_min": 327, "earth_y_max": 485}.get(special, fmt(r.uniform(lo, max(lo, 470))))
    if special == "block_y_max":
        ey = 462.75 + min(b[2] for b in lv.blocks)
    if special == "block_y_min":
        ey = -3.38 + max(b[2] for b in lv.blocks)
    if special == "target_y_min":
        ey = 35.06 + max(t[1] for t in lv.targets)
    left = min([b[1] + extent(b[0], b[3])[0] for b in lv.blocks] + [t[0] - TARGET_HALF_W for t in lv.targets])
    # The towers start 60 px or more in from the plateau's edge, right of the given rows.
    shift = ex + 60 - left
    shift = max(shift, 769.5 - min(b[1] for b in lv.blocks))
    if lv.targets:
        shift = max(shift, 850 - min(t[0] for t in lv.targets))
    if special == "block_x_max":
        shift = 1656.85 - max(b[1] for b in lv.blocks)
    if special == "target_x_max":
        shift = 1555.48 - max(t[0] for t in lv.targets)
    if ex + 40 > left + shift:
        return None
    return record(lv, ex, ey, shift, stage, r, check)


def record(lv, ex, ey, shift, stage, r, check=True):
    others = [c for c in range(9) if c != stage]
    r.shuffle(others)
    balls = [stage] + others[:2]
    r.shuffle(balls)
    blocks = {}
    for shape, x, h, rot in lv.blocks:
        blocks.setdefault("b_" + shape, []).append(
            {"x": fmt(ex + x if shift is None else x + shift), "y": fmt(ey - h), "color": r.choice(balls),
             "rotation": fmt(rot)})
    birds = [{"x": fmt(ex + x if shift is None else x + shift), "y": fmt(ey - h), "color": "spr_flask_%d" % stage}
             for x, h in lv.targets]
    rec = {"earth": {"x": fmt(ex), "y": fmt(ey)}, "blocks": blocks, "birds": birds, "balls": balls}
    return rec if within(rec) or not check else None


def within(rec):
    e = rec["earth"]
    if not (617 <= e["x"] <= 1230 and 327 <= e["y"] <= 485):
        return False
    for entries in rec["blocks"].values():
        for b in entries:
            if not (769 < b["x"] <= 1656.85 and -3.38 <= b["y"] <= 462.75):
                return False
    for t in rec["birds"]:
        if not (849.47 < t["x"] <= 1555.48 and 35.06 <= t["y"] < 428.12):
            return False
    return True


def main(out):
    for seed in range(14, 80):
        records, ok = attempt_table(seed)
        if ok:
            write(out, records)
            return
    raise SystemExit("no table")


def attempt_table(seed):
    plan = shape_plan(random.Random(seed))
    records = {0: LEVEL_0, 1: LEVEL_1}
    lv, ex, ey = level_42()
    records[42] = record(lv, ex, ey, None, 3, random.Random(42))
    assert records[42], "level 42 is out of bounds"
    lv, ex, ey = level_47()
    records[47] = record(lv, ex, ey, None, 2, random.Random(47))
    assert records[47], "level 47 is out of bounds"
    force = {"oHBlock": -810, "oParallelogram": 855.06}
    want = ["target_y_min", "earth_y_max"]
    for n in range(2, 50):
        if n in (42, 47):
            continue
        stage, targets = stage_of(n)
        for attempt in range(4000):
            r = random.Random(n * 100000 + attempt)
            f = dict(force) if r.random() < 0.5 else {}
            had = set(f)
            cols = r.randint(targets + 1, targets + 4) if n >= 45 else r.randint(targets + 1, targets + (5 if n >= 38 else 3))
            lv = build(plan[n], targets, r, cols, f)
            if not lv:
                continue
            special = SPECIAL.get(n)
            if not special and want and attempt < 300 * len(want):
                special = want[attempt // 300]
            rec = place(n, lv, stage, r, special)
            if rec:
                if special in want:
                    want.remove(special)
                records[n] = rec
                for k in had:
                    if k not in f:
                        del force[k]
                break
        else:
            print("plan %d, level %d: out of bounds" % (seed, n))
            return None, False
    if force or want:
        print("plan %d: a bound is not reached" % seed, force, want)
        return None, False
    return records, True


def write(out, records):
    lines = []
    for n in range(50):
        text = json.dumps(records[n], separators=(",", ":"))
        lines.append('  v["birds_attack_%d"] = std::string(R"(%s)");' % (n, text))
    with open(out, "w") as f:
        f.write("// The fifty built-in levels, one line each; tools/birds_attack_levels/make_levels.py\n")
        f.write("// wrote them and the level editor rewrites a line in place.\n")
        f.write('#include "action_games/birds_attack/wingtoss_levels.h"\n\n')
        f.write('#include <string>\n\n#include "platform/runtime/engine.h"\n\n')
        f.write("void wingtoss_levels() {\n  plat::ValueMap& v = plat::eng().vars();\n")
        f.write("\n".join(lines) + "\n}\n")


if __name__ == "__main__":
    main(sys.argv[1])
