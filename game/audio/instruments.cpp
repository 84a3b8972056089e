/*
 * Builds synthesizer voices by value, starting from the defaults of Voice and setting just what
 * shapes each timbre, so a caller can adjust its own copy.
 */
#include "game/audio/instruments.h"

namespace zestrun::instruments {

using engine::synth::Envelope;

Voice Pluck(float gain, float cutoff) {
    Voice v;
    v.wave = Wave::Saw;
    v.gain = gain;
    v.envelope = Envelope{0.003f, 0.22f, 0.0f, 0.12f};
    v.cutoff = cutoff;
    // The boost follows the cutoff: 1500 gives 3750.
    v.cutoffBoost = cutoff * 2.5f;
    v.resonance = 0.2f;
    return v;
}

Voice Pad(float gain, float cutoff) {
    Voice v;
    v.wave = Wave::Saw;
    v.gain = gain;
    v.envelope = Envelope{0.35f, 0.6f, 0.75f, 0.6f};
    v.detuneCents = 9.0f;
    v.cutoff = cutoff;
    return v;
}

Voice BassVoice(Wave wave, float gain, float cutoff) {
    Voice v;
    v.wave = wave;
    v.gain = gain;
    v.envelope = Envelope{0.004f, 0.18f, 0.7f, 0.05f};
    v.cutoff = cutoff;
    v.cutoffBoost = cutoff;
    v.octaveMix = 0.25f;
    return v;
}

Voice Bell(float gain, float decay) {
    Voice v;
    v.gain = gain;
    v.envelope = Envelope{0.002f, decay, 0.0f, 0.1f};
    return v;
}

Voice Lead(Wave wave, float gain, float cutoff) {
    Voice v;
    v.wave = wave;
    v.gain = gain;
    v.pulseWidth = 0.35f;
    v.envelope = Envelope{0.012f, 0.25f, 0.7f, 0.1f};
    v.cutoff = cutoff;
    // A cutoff of zero or below gets no boost.
    v.cutoffBoost = cutoff > 0.0f ? cutoff : 0.0f;
    v.vibratoHz = 5.2f;
    v.vibratoCents = 12.0f;
    return v;
}

// Harmony skips a pad or comp whose gain is not above zero, so no notes are rendered; an arpeggio
// is left out by an empty pattern instead.
Voice Silent() {
    Voice v;
    v.gain = 0.0f;
    return v;
}

}  // namespace zestrun::instruments
