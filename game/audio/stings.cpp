/*
 * Builds the two stings that close a run by writing notes and drum hits into a track at fixed
 * times in seconds. Each renderer runs a short figure up to one downbeat, where the chord, kick
 * and cymbal land together, and hands the track to FadedAndBalanced for its fades and final level.
 * StingClip wraps the renderers as clips kept for the whole process.
 */
#include "game/audio/stings.h"

#include <array>

#include "engine/audio/synth.h"
#include "game/audio/instruments.h"
#include "game/audio/sound_bank.h"

namespace zestrun {
namespace {

using engine::synth::Envelope;
using engine::synth::NoteHz;
using engine::synth::Track;
using engine::synth::Voice;
using engine::synth::Wave;

Voice Mellow(float gain) {
    Voice v;
    v.wave = Wave::Square;
    v.pulseWidth = 0.4f;
    v.gain = gain;
    v.envelope = Envelope{0.01f, 0.3f, 0.6f, 0.25f};
    v.cutoff = 1400.0f;
    v.cutoffBoost = 1800.0f;
    v.vibratoHz = 5.0f;
    v.vibratoCents = 15.0f;
    return v;
}

// A minor: E5 D5 C5 falling, then a B that sinks onto the A, over A minor held low and a soft drum.
std::vector<float> GameOver(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    const Voice lead = Mellow(0.14f);
    const std::array<int, 3> fall{76, 74, 72};
    // Notes start at 0, 0.22 and 0.44 s and last 0.16 s, leaving gaps of 0.06 s; the next step,
    // 0.66 s, is the downbeat used below.
    for (std::size_t k = 0; k < fall.size(); ++k)
        engine::synth::Note(t, 0.22 * static_cast<double>(k), 0.16, NoteHz(fall[k]), lead);
    Voice sink = lead;
    sink.slideSemitones = 2.0f;  // slides down from B onto the A
    sink.slideSeconds = 0.25f;
    sink.vibratoCents = 30.0f;
    engine::synth::Note(t, 0.66, 0.7, NoteHz(69), sink);
    Voice pad = Mellow(0.05f);
    pad.wave = Wave::Saw;
    pad.envelope = Envelope{0.08f, 0.6f, 0.7f, 0.6f};
    pad.cutoff = 900.0f;
    pad.detuneCents = 8.0f;
    for (const int n : {45, 57, 60, 64}) engine::synth::Note(t, 0.66, 1.0, NoteHz(n), pad);
    engine::synth::Kick(t, 0.66, 0.5f);
    engine::synth::Cymbal(t, 0.66, 0.06f, 21);
    // Loudness is set here, so the gains above decide only the balance between the parts; scaling
    // them all alike would not make the sting louder.
    return FadedAndBalanced(t, rate, 0.001, 0.3, kHeardSting, kStingGain);
}

// C major: C E G C E up in quick chimes over a pluck, then C major with the ninth, shimmering.
std::vector<float> LevelComplete(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    const Voice chime = instruments::Bell(0.12f, 0.5f);
    Voice pluck;
    pluck.wave = Wave::Saw;
    pluck.gain = 0.06f;
    pluck.envelope = Envelope{0.003f, 0.2f, 0.0f, 0.1f};
    pluck.cutoff = 2000.0f;
    pluck.cutoffBoost = 5000.0f;
    const std::array<int, 5> rise{72, 76, 79, 84, 88};
    for (std::size_t k = 0; k < rise.size(); ++k) {
        // Starts run from 0 to 0.36 s, so the chord at 0.5 s comes after a slightly longer breath
        // than the 0.09 s steps. Changing the step means moving the downbeat too.
        const double at = 0.09 * static_cast<double>(k);
        engine::synth::Note(t, at, 0.1, NoteHz(rise[k]), chime);
        engine::synth::Note(t, at, 0.08, NoteHz(rise[k] - 12), pluck);
    }
    Voice pad;
    pad.wave = Wave::Saw;
    pad.gain = 0.045f;
    pad.envelope = Envelope{0.05f, 0.6f, 0.7f, 0.7f};
    pad.cutoff = 2400.0f;
    pad.detuneCents = 9.0f;
    // 74 is the ninth, D, placed above the C major notes.
    for (const int n : {48, 60, 64, 67, 74, 79}) engine::synth::Note(t, 0.5, 0.9, NoteHz(n), pad);
    const Voice shimmer = instruments::Bell(0.05f, 0.3f);
    for (int k = 0; k < 6; ++k)
        engine::synth::Note(t, 0.5 + 0.08 * k, 0.05,
                            NoteHz(std::array{91, 96, 100, 103, 100, 96}[static_cast<std::size_t>(k)]), shimmer);
    engine::synth::Kick(t, 0.5, 0.35f);
    engine::synth::Cymbal(t, 0.5, 0.1f, 31);
    return FadedAndBalanced(t, rate, 0.001, 0.3, kHeardSting, kStingGain);
}

}  // namespace

engine::AudioClipRef StingClip(Sting sting) {
    // Both clips are set up on the first call, whichever sting is asked for, and later calls
    // return the same ones, so samples made ahead through StingClips are those PlaySting uses.
    static const engine::AudioClipRef gameOver = engine::MakeClip("GameOverSting", 2.2, GameOver);
    static const engine::AudioClipRef levelComplete = engine::MakeClip("LevelCompleteSting", 2.2, LevelComplete);
    return sting == Sting::GameOver ? gameOver : levelComplete;
}

std::vector<engine::AudioClipRef> StingClips() { return {StingClip(Sting::GameOver), StingClip(Sting::LevelComplete)}; }

}  // namespace zestrun
