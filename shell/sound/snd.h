#pragma once
// Sound playback through the voice switch and the voice queue.
//
// Sounds and playing voices are mixer handles (plat::SoundId): never 0, -1 none.
// Voice clips are built-in sounds named "<code>_<line>" with one of twenty language
// codes; they sound in the language in force and pass one at a time through
// `snd_controller`. Everything else is an effect and plays as it is.
#include <string>
#include <string_view>

#include "platform/audio/audio.h"

// The game's mixer.
plat::Audio& game_audio();

// A built-in sound by name; -1 when there is none.
int sound_named(const std::string& name);

// Plays a sound or voice clip; returns the playing voice's handle, or -1. Nothing plays
// while `voice` is off. A looping request for a sound already playing gives -1 and leaves
// it playing. A voice clip that cannot play now is queued (`queue`) or dropped; `interrupt`
// stops the current line for this one. A label is listed by the sound overlay.
int snd(int sound, bool loop = false, bool queue = false, bool interrupt = false, const std::string& label = "");
// The same for a built-in sound by name.
int snd(const std::string& name, bool loop = false, bool queue = false, bool interrupt = false,
        const std::string& label = "");

// The router behind `snd`: effects play at once at `priority`; voice clips go through the
// queue and hold it for their length (at least one frame).
int route_sound(int sound, int priority, bool loop, bool queue, bool interrupt);

// Frames the queue is held for a playing voice: its length rounded up, at least 1;
// 1 for none.
int hold_frames(int voice);

// True for a voice clip's name: one of the twenty codes, then "_".
bool is_localized(std::string_view name);

// Plays line `name` (a clip's name without its code) in the language in force: in "en"
// the built-in "en_" + name, elsewhere the file "<code>/<name>.ogg", else ".wav". -1 when
// there is none.
int play_color_sound(const std::string& name);

// The last three characters of a path ("ogg", "wav", "mp3"); shorter paths as they are.
std::string get_ext(const std::string& path);
// Plays a file by its extension; -1 for a missing file or anything else.
int play_file(const std::string& path);
// An OGG Vorbis file, once at priority 1; -1 when it is missing or does not open.
int play_ogg_file(const std::string& path);
// A 16-bit PCM WAV file (mono, or stereo mixed down), once at priority 1; -1 when it is
// missing, broken or empty.
int play_wav_file(const std::string& path);
// MP3 is not played: always -1.
int play_mp3_file(const std::string& path);

// The folder of the voice files of the language in force ("ru"); empty while the
// language is none or not one the game offers.
std::string voice_folder();
// Where the voice file `file` ("gc_white.ogg") of the language in force is read from;
// "" when it is missing or the name would leave the language's folder.
std::string voice_file_path(std::string_view file);
