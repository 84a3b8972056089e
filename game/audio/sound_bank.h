// The game's sounds, all made in code: the road's effects, the button click,
// the engine loop and the music rotation.
//
// Each clip is defined at once and its samples are made the first time they
// are needed (StartUpClips() on a worker thread from start-up on, a music
// track when it first plays; a run with no sound makes none). Clips are made
// once per process and shared.
//
// Levels are balanced as heard, at the gains the sound manager plays them
// with: effects at SoundVolume x 0.5 (the crash at half that again), the
// music channel at SoundVolume x 0.5. Each clip is scaled to a loudness
// target for its use, never above kPeakCeiling, so two sounds at once do
// not clip either.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/loudness.h"

namespace zestrun {

inline constexpr float kPeakCeiling = 0.89f;  // -1 dB of full scale

// Loudness (engine::Loudness, dB) of each kind of clip as heard at SoundVolume 1.
inline constexpr double kHeardEffect = -21.0;   // bump, crash, finish, coin: the loudest 100 ms
inline constexpr double kHeardClick = -26.0;    // the button click, under the effects
inline constexpr double kHeardChannel = -25.0;  // engine loop and music, the whole loop: a bed under the effects

// The gains the sound manager plays each kind at, per unit of SoundVolume.
inline constexpr double kEffectGain = 0.5;
inline constexpr double kCrashGain = 0.25;
inline constexpr double kChannelGain = 0.5;

engine::AudioClipRef BumpSound();         // a soft rubbery thud
engine::AudioClipRef CrashSound();        // impact, crunch and falling debris
engine::AudioClipRef FinishSound();       // a short brass fanfare
engine::AudioClipRef CoinSound();         // a two-note chime
engine::AudioClipRef ButtonClickSound();  // a soft tick
engine::AudioClipRef EngineLoop();        // a two-second idle that revs up with the pitch

// Scales `samples` to be heard at `heard` when played at `gain`, the peak never above kPeakCeiling.
void BalanceTo(std::vector<float>& samples, int sampleRate, double heard, double gain, engine::LoudnessOf which);

// The seven tracks of the music rotation, each a seamless loop.
const std::vector<engine::AudioClipRef>& MusicLoops();

// What the game plays from its first frame on, in the order it first needs them: the engine loop, the
// click, the four effects. They are made at start-up on a worker thread; a music track is made when it
// is first played (tens of milliseconds each).
std::vector<engine::AudioClipRef> StartUpClips();

// WorldMusic of the sound manager: 0 bump, 1 crash, 2 finish, 3 coin, 4 to 10 the music, 11 the engine loop.
std::vector<engine::AudioClipRef> WorldMusicTable();

}  // namespace zestrun
