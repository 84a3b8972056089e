// The game's sounds, all made in code: the road's effects, the button click,
// the engine loop and the music rotation.
//
// Each clip is defined at once and its samples are made the first time they
// are needed (StartUpClips() on a worker thread from start-up on, a music
// track when it first plays; a run with no sound makes none). Clips are made
// once per process and shared.
//
// Levels are set as heard, at the gains the sound manager plays them with:
// effects at SoundVolume x 0.5 (the crash at half that again), the music
// channel at SoundVolume x 0.5. The music tracks are mastered to -16 LUFS
// integrated; the effects sit above them, the crash and the finish loudest,
// the click and the engine's bed under them. No clip peaks above
// kPeakCeiling, so two sounds at once do not clip either.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/loudness.h"

namespace engine::synth {
class Track;
}

namespace zestrun {

inline constexpr float kPeakCeiling = 0.89f;  // -1 dB of full scale

// Loudness (engine::Loudness, dB) of each clip as heard at SoundVolume 1: the loudest 100 ms of an effect,
// the whole loop of the engine. The music tracks at -16 LUFS are heard at about -22 on this scale.
inline constexpr double kHeardCrash = -14.0;  // as loud as its peaks allow: it plays at a quarter
inline constexpr double kHeardFinish = -16.5;
inline constexpr double kHeardCoin = -20.0;
inline constexpr double kHeardBump = -20.0;
inline constexpr double kHeardClick = -25.0;   // under the effects
inline constexpr double kHeardEngine = -25.0;  // a bed under the music and the effects

// The gains the sound manager plays each kind at, per unit of SoundVolume.
inline constexpr double kEffectGain = 0.5;
inline constexpr double kCrashGain = 0.25;
inline constexpr double kChannelGain = 0.5;

engine::AudioClipRef BumpSound();         // a soft rubbery thud with a knock
engine::AudioClipRef CrashSound();        // a low thump, the crunch of metal, glass and falling debris
engine::AudioClipRef FinishSound();       // a brass fanfare with a timpani and a cymbal
engine::AudioClipRef CoinSound();         // a bright two-note chime (played higher along a streak)
engine::AudioClipRef ButtonClickSound();  // a soft tick (played at slightly varied pitches)
engine::AudioClipRef EngineLoop();        // a two-second idle: firing pulses, exhaust and rasp

// Scales `samples` to be heard at `heard` when played at `gain`, the peak never above kPeakCeiling.
void BalanceTo(std::vector<float>& samples, int sampleRate, double heard, double gain, engine::LoudnessOf which);

// A made clip's last steps: its edges faded in and out over the given seconds, then balanced so that its loudest
// moment is heard at `heard` when played at `gain`.
std::vector<float> FadedAndBalanced(engine::synth::Track& track, int sampleRate, double fadeIn, double fadeOut,
                                    double heard, double gain);

// The seven tracks of the music rotation, each a seamless loop.
const std::vector<engine::AudioClipRef>& MusicLoops();

// What the game plays from its first frame on, in the order it first needs them: the engine loop, the
// click, the four effects, the two stings. They are made at start-up on a worker thread; a music track
// is made ahead of NEXT TRACK (see SoundManager::PrepareNextTrack), or when it is first played.
std::vector<engine::AudioClipRef> StartUpClips();

// WorldMusic of the sound manager: 0 bump, 1 crash, 2 finish, 3 coin, 4 to 10 the music, 11 the engine loop.
std::vector<engine::AudioClipRef> WorldMusicTable();

}  // namespace zestrun
