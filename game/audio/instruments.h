// Instruments: the voices the music and the stings are played with, each
// a starting point that a piece adjusts (its gain, its brightness).
#pragma once

#include "engine/audio/synth.h"

namespace zestrun::instruments {

using engine::synth::Voice;
using engine::synth::Wave;

Voice Pluck(float gain, float cutoff);                 // a plucked saw, bright at the attack
Voice Pad(float gain, float cutoff);                   // two detuned saws swelling in
Voice BassVoice(Wave wave, float gain, float cutoff);  // with a sine an octave under
Voice Bell(float gain, float decay);                   // a struck sine that rings out
Voice Lead(Wave wave, float gain, float cutoff);       // a held tune with vibrato
Voice Silent();                                        // a part a piece leaves out

}  // namespace zestrun::instruments
