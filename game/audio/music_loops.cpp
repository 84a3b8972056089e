// The seven tracks of the music rotation, composed in code.
//
// Each is eight bars in its own key, tempo, instruments and groove, made
// into a Track that wraps (the last notes' tails and the echoes ring on into
// the first bar), so every track loops without a seam.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/synth.h"
#include "game/audio/sound_bank.h"

namespace zestrun {
namespace {

using engine::synth::Envelope;
using engine::synth::NoteHz;
using engine::synth::Track;
using engine::synth::Voice;
using engine::synth::Wave;

// A chord as a root and up to four tones above it. Tone 0 is the root itself, so a missing tone is
// marked with -1 and tests must use `>= 0`.
struct Chord {
    int root = 60;                          // MIDI note of the root
    std::array<int, 4> tones{0, 4, 7, -1};  // semitones above the root; -1: none
};
// The triads leave the fourth tone empty; the sevenths below fill it. Code that indexes the tones
// directly must allow for the -1.
constexpr std::array<int, 4> kMajor{0, 4, 7, -1};
constexpr std::array<int, 4> kMinor{0, 3, 7, -1};
constexpr std::array<int, 4> kMajor7{0, 4, 7, 11};
constexpr std::array<int, 4> kMinor7{0, 3, 7, 10};
constexpr std::array<int, 4> kDominant7{0, 4, 7, 10};

// One track being written: its tempo and where a beat falls.
class Song final {
public:
    // Keeps a reference to the track, which must outlive the song; Compose holds both as locals.
    // At 96 bpm a beat lasts 60 / 96 = 0.625 seconds.
    Song(Track& track, double bpm) : track_(track), beat_(60.0 / bpm) {}
    // Bars and beats count from 0, with four beats to a bar. At 96 bpm, bar 1 and beat 2.5 give (4
    // + 2.5) * 0.625 = 4.0625 seconds.
    double At(int bar, double beat) const { return (bar * 4 + beat) * beat_; }
    double Beats(double n) const { return n * beat_; }
    Track& track() { return track_; }

    void Play(int bar, double beat, double beats, int note, const Voice& v) {
        engine::synth::Note(track_, At(bar, beat), Beats(beats), NoteHz(note), v);
    }
    // The chord's tones from `octaveShift` octaves off its root, spread by `strum` seconds low to high.
    void PlayChord(int bar, double beat, double beats, const Chord& c, const Voice& v, int octaveShift = 0,
                   double strum = 0.0) {
        // Counts only the tones that sound, so an empty tone adds no delay. A triad strummed by
        // 0.012 starts its notes at 0, 0.012 and 0.024 seconds.
        int k = 0;
        for (const int tone : c.tones)
            if (tone >= 0)
                engine::synth::Note(track_, At(bar, beat) + strum * k++, Beats(beats),
                                    NoteHz(c.root + 12 * octaveShift + tone), v);
    }

private:
    Track& track_;
    // Seconds per beat; the constructor always replaces this default.
    double beat_ = 0.5;
};

// Makes a track of `bars` bars: `write` lays the notes, then the common finish.
std::vector<float> Compose(int rate, std::size_t frames, double bpm, float echoBeats, float echoMix,
                           const std::function<void(Song&)>& write) {
    // `frames` is the loop's whole length, so it has to match eight bars at `bpm`; the clip's
    // duration in MusicLoops is worked out to do that.
    Track track(rate, frames, true);
    Song song(track, bpm);
    // Runs before Compose returns, which is why the track functions can let their lambdas capture
    // local progressions and voices by reference.
    write(song);
    // The echo time is given in beats so that it follows the tempo: 0.75 beats at 118 bpm is about
    // 0.38 seconds. A mix of 0 skips the step, as Arcade does.
    if (echoMix > 0.0f) engine::synth::Echo(track, song.Beats(echoBeats), 0.35f, echoMix);
    // The cut lies below the lowest bass note written in these tracks, Dusk's note 25 at about 35
    // Hz.
    engine::synth::HighPass(track, 30.0f);
    std::vector<float> out = track.Take();
    // Comes last because the echo and the filter both change the loudness that is being balanced.
    BalanceTo(out, rate, kHeardChannel, kChannelGain, engine::LoudnessOf::Whole);
    return out;
}

// A short note that dies away by itself: the envelope's sustain is 0, so holding it longer adds
// little. The boost scales with the cutoff, 900 giving 2250, so a brighter pluck also gets a wider
// sweep.
Voice Pluck(float gain, float cutoff) {
    Voice v;
    v.wave = Wave::Saw;
    v.gain = gain;
    v.envelope = Envelope{0.003f, 0.22f, 0.0f, 0.12f};
    v.cutoff = cutoff;
    v.cutoffBoost = cutoff * 2.5f;
    v.resonance = 0.2f;
    return v;
}

// The slow opposite of Pluck: 0.35 seconds to rise and a high sustain, meant for chords held
// almost a whole bar. The detune widens the saw.
Voice Pad(float gain, float cutoff) {
    Voice v;
    v.wave = Wave::Saw;
    v.gain = gain;
    v.envelope = Envelope{0.35f, 0.6f, 0.75f, 0.6f};
    v.detuneCents = 9.0f;
    v.cutoff = cutoff;
    return v;
}

// The boost equals the cutoff, so a caller that passes 0, as the sine and triangle basses do,
// leaves both at 0. Callers change single fields of the result where a track needs another
// character.
Voice Bass(Wave wave, float gain, float cutoff) {
    Voice v;
    v.wave = wave;
    v.gain = gain;
    v.envelope = Envelope{0.004f, 0.18f, 0.7f, 0.05f};
    v.cutoff = cutoff;
    v.cutoffBoost = cutoff;
    v.octaveMix = 0.4f;
    return v;
}

// Sets no wave, cutoff or vibrato, so those keep Voice's defaults. The caller chooses the decay,
// from 0.25 to 0.9 seconds in these tracks.
Voice Bell(float gain, float decay) {
    Voice v;
    v.gain = gain;
    v.envelope = Envelope{0.002f, decay, 0.0f, 0.1f};
    return v;
}

// The pulse width is set for every wave, although only a pulse shape has a width; Neon's square
// lead is the caller it matters to.
Voice Lead(Wave wave, float gain, float cutoff) {
    Voice v;
    v.wave = wave;
    v.gain = gain;
    v.pulseWidth = 0.35f;
    v.envelope = Envelope{0.012f, 0.25f, 0.7f, 0.1f};
    v.cutoff = cutoff;
    v.vibratoHz = 5.2f;
    v.vibratoCents = 12.0f;
    return v;
}

// The bars' chords: a four-bar progression played twice.
const Chord& Of(const std::array<Chord, 4>& progression, int bar) {
    // The remainder lets callers ask past the last bar: Dusk asks for bar 8 and gets the first
    // chord. `bar` must not be negative, since the cast would make a huge index.
    return progression[static_cast<std::size_t>(bar % 4)];
}

// 1. Sunny: C major, 118 bpm; plucked arpeggios over a straight beat, a tune in the second half.
std::vector<float> Sunny(int rate, std::size_t frames) {
    const std::array<Chord, 4> p{{{60, kMajor}, {55, kMajor}, {57, kMinor}, {53, kMajor}}};  // C G Am F
    return Compose(rate, frames, 118, 0.75f, 0.18f, [&](Song& s) {
        const Voice pluck = Pluck(0.09f, 900.0f), pad = Pad(0.025f, 1200.0f), bass = Bass(Wave::Saw, 0.13f, 380.0f);
        // The values 0 to 2 index the chord's tones. A 3 stands for the root an octave up, because
        // a triad's fourth tone is -1 and cannot be played.
        const std::array<int, 8> arp{0, 2, 1, 2, 0, 2, 1, 3};  // chord tone by eighth
        // One entry per beat for bars 4 to 7; -1 is a rest.
        const std::array<int, 16> tune{76, -1, 74, 72, 74, -1, 79, -1, 76, -1, 72, -1, 74, 72, 69, -1};
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& c = Of(p, bar);
            s.PlayChord(bar, 0, 3.8, c, pad);
            for (int e = 0; e < 8; ++e) {
                const int k = arp[static_cast<std::size_t>(e)];
                // In the first bar, with root 60, the last eighth gives 60 + 12 + 12 = 84, while
                // the second eighth takes tone 7 and gives 79.
                const int note = c.root + 12 + (k == 3 ? 12 : c.tones[static_cast<std::size_t>(k)]);
                s.Play(bar, e * 0.5, 0.3, note, pluck);
                // The bass stays two octaves below the root and jumps up one octave on the last
                // eighth of each half bar.
                s.Play(bar, e * 0.5, 0.35, c.root - 24 + (e % 4 == 3 ? 12 : 0), bass);
                // The last argument differs for every hit, 100 to 163 over the eight bars; the
                // snares below count from 200.
                engine::synth::HiHat(s.track(), s.At(bar, e * 0.5), e % 2 ? 0.05f : 0.08f, false, 100 + bar * 8 + e);
            }
            for (int b = 0; b < 4; ++b) {
                if (b % 2 == 0)
                    engine::synth::Kick(s.track(), s.At(bar, b), 0.55f);
                else
                    engine::synth::Snare(s.track(), s.At(bar, b), 0.22f, 200 + bar * 4 + b);
            }
            if (bar >= 4)
                for (int q = 0; q < 4; ++q) {
                    // Bar 4 reads entries 0 to 3 and bar 7 entries 12 to 15, so the index stays
                    // inside the tune only under the test above.
                    const int note = tune[static_cast<std::size_t>((bar - 4) * 4 + q)];
                    if (note > 0) s.Play(bar, q, 0.8, note, Lead(Wave::Triangle, 0.07f, 0.0f));
                }
        }
    });
}

// 2. Night Road: A minor, 96 bpm; a wide pad, a deep bass, a bell pattern through an echo.
std::vector<float> NightRoad(int rate, std::size_t frames) {
    const std::array<Chord, 4> p{{{57, kMinor}, {53, kMajor}, {60, kMajor}, {55, kMajor}}};  // Am F C G
    return Compose(rate, frames, 96, 0.75f, 0.32f, [&](Song& s) {
        const Voice pad = Pad(0.035f, 900.0f), bell = Bell(0.07f, 0.35f);
        // Starts from the common bass and replaces its short envelope with a slower one, as each
        // root is held for 3.6 beats.
        Voice sub = Bass(Wave::Sine, 0.2f, 0.0f);
        sub.octaveMix = 0.0f;
        sub.envelope = Envelope{0.02f, 0.5f, 0.8f, 0.3f};
        const std::array<int, 8> pattern{0, 7, 12, 15, 12, 7, 3, 7};  // from the root, minor-leaning
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& c = Of(p, bar);
            s.PlayChord(bar, 0, 3.9, c, pad, 0, 0.02);
            s.Play(bar, 0, 3.6, c.root - 24, sub);
            for (int e = 0; e < 8; ++e) {
                int step = pattern[static_cast<std::size_t>(e)];
                // The pattern is written with minor thirds, 3 and 15. Over a major chord they move
                // up a semitone, so over F (root 53) step 15 becomes 16 and sounds note 81; left
                // at 15 it would clash with the pad.
                if (c.tones[1] == 4 && step % 12 == 3) step += 1;  // a major chord's third
                // Even bars leave out the eighths 2 and 5, odd bars play all eight, so the pattern
                // changes from bar to bar.
                if (e % 3 != 2 || bar % 2) s.Play(bar, e * 0.5, 0.2, c.root + 12 + step, bell);
                engine::synth::Shaker(s.track(), s.At(bar, e * 0.5 + 0.25), 0.05f, 300 + bar * 8 + e);
            }
            engine::synth::Kick(s.track(), s.At(bar, 0), 0.45f);
            engine::synth::Kick(s.track(), s.At(bar, 2.5), 0.3f);
            engine::synth::Snare(s.track(), s.At(bar, 2), 0.1f, 400 + bar);
        }
    });
}

// 3. Neon: E minor, 126 bpm; four to the floor, a resonant octave bass and a square riff.
std::vector<float> Neon(int rate, std::size_t frames) {
    const std::array<Chord, 4> p{{{52, kMinor}, {52, kMinor}, {48, kMajor}, {50, kMajor}}};  // Em Em C D
    return Compose(rate, frames, 126, 0.5f, 0.2f, [&](Song& s) {
        Voice bass = Bass(Wave::Saw, 0.12f, 300.0f);
        // These overrides give this track its sharper bass; the boost goes far above the 300 that
        // Bass would have set.
        bass.resonance = 0.55f;
        bass.cutoffBoost = 1400.0f;
        bass.octaveMix = 0.2f;
        const Voice lead = Lead(Wave::Square, 0.05f, 2200.0f), pad = Pad(0.02f, 1500.0f);
        const std::array<int, 8> riff{64, 67, 71, 67, 74, 71, 67, 66};
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& c = Of(p, bar);
            if (bar % 2 == 1) s.PlayChord(bar, 0, 3.8, c, pad, 1);
            for (int e = 0; e < 8; ++e) {
                // Alternates the root and its octave on every eighth, starting an octave below the
                // chord.
                s.Play(bar, e * 0.5, 0.3, c.root - 12 + (e % 2 ? 12 : 0), bass);
                engine::synth::HiHat(s.track(), s.At(bar, e * 0.5 + 0.25), 0.05f, e % 2 == 1, 500 + bar * 8 + e);
                // The riff waits for bar 2, and in bars 6 and 7 it drops its last two eighths,
                // which leaves room before the loop starts again.
                if (bar >= 2 && (bar < 6 || e < 6)) {
                    // The riff is written over E, root 52, and moves with the chord: C gives -4,
                    // so its first note 64 becomes 60, and D gives -2, so it becomes 62.
                    const int shift = c.root - 52;
                    s.Play(bar, e * 0.5, 0.35, riff[static_cast<std::size_t>(e)] + (shift > 0 ? -4 : shift), lead);
                }
            }
            for (int b = 0; b < 4; ++b) engine::synth::Kick(s.track(), s.At(bar, b), 0.55f);
            engine::synth::Snare(s.track(), s.At(bar, 1), 0.16f, 600 + bar);
            engine::synth::Snare(s.track(), s.At(bar, 3), 0.16f, 700 + bar);
        }
    });
}

// 4. Breeze: F major, 90 bpm; strummed chords, shaker sixteenths and a whistled tune.
std::vector<float> Breeze(int rate, std::size_t frames) {
    const std::array<Chord, 4> p{{{53, kMajor}, {57, kMinor}, {58, kMajor}, {60, kMajor}}};  // F Am Bb C
    return Compose(rate, frames, 90, 1.0f, 0.15f, [&](Song& s) {
        Voice strum;
        strum.wave = Wave::Triangle;
        strum.gain = 0.07f;
        strum.envelope = Envelope{0.003f, 0.5f, 0.0f, 0.15f};
        // A sine lead made to whistle: deeper vibrato than Lead's own, and a slide of one semitone
        // lasting 0.06 seconds.
        Voice whistle = Lead(Wave::Sine, 0.08f, 0.0f);
        whistle.vibratoCents = 20.0f;
        whistle.slideSemitones = -1.0f;
        whistle.slideSeconds = 0.06f;
        const Voice bass = Bass(Wave::Triangle, 0.2f, 0.0f);
        // The beats on which each bar's chord is strummed; the two half-beat entries give the
        // rhythm its lilt.
        const std::array<double, 5> strums{0.0, 1.0, 1.5, 2.5, 3.0};
        const std::array<int, 16> tune{69, 72, -1, 77, 76, -1, 72, -1, 74, 70, -1, 69, 67, -1, 72, -1};
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& c = Of(p, bar);
            for (const double at : strums) s.PlayChord(bar, at, 0.4, c, strum, 0, 0.012);
            s.Play(bar, 0, 1.4, c.root - 12, bass);
            // The second half of the bar moves to the fifth, seven semitones above the first bass
            // note.
            s.Play(bar, 2, 1.4, c.root - 12 + 7, bass);
            for (int x = 0; x < 16; ++x)
                engine::synth::Shaker(s.track(), s.At(bar, x * 0.25), x % 4 == 2 ? 0.07f : 0.035f, 800 + bar * 16 + x);
            engine::synth::Kick(s.track(), s.At(bar, 0), 0.35f);
            engine::synth::Kick(s.track(), s.At(bar, 2), 0.25f);
            // The tune is silent in bars 0 and 1 and plays from bar 2 to the end.
            if (bar % 4 >= 2 || bar >= 4)
                for (int h = 0; h < 2; ++h) {
                    // Two entries a bar, on beats 0 and 2. Bar 2 therefore starts at entry 4: note
                    // 76, then a rest.
                    const int note = tune[static_cast<std::size_t>((bar % 8) * 2 + h) % tune.size()];
                    if (note > 0) s.Play(bar, h * 2.0, 1.5, note, whistle);
                }
        }
    });
}

// 5. Rally: D major, 138 bpm; driving eighths, brass stabs on the off-beats.
std::vector<float> Rally(int rate, std::size_t frames) {
    const std::array<Chord, 4> p{{{62, kMajor}, {55, kMajor}, {62, kMajor}, {57, kMajor}}};  // D G D A
    return Compose(rate, frames, 138, 0.5f, 0.12f, [&](Song& s) {
        const Voice bass = Bass(Wave::Saw, 0.12f, 450.0f);
        Voice brass = Pluck(0.05f, 1400.0f);
        // Replaces the pluck's dying envelope with a sustained one, so that a stab holds for its
        // short length.
        brass.envelope = Envelope{0.015f, 0.12f, 0.5f, 0.08f};
        brass.detuneCents = 10.0f;
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& c = Of(p, bar);
            for (int e = 0; e < 8; ++e) {
                // The eighth on beat 3 goes up to the fifth; over D, root 62, the bass plays 38
                // and there 45.
                s.Play(bar, e * 0.5, 0.35, c.root - 24 + (e == 6 ? 7 : 0), bass);
                if (e % 2 == 1) s.PlayChord(bar, e * 0.5, 0.2, c, brass);
            }
            for (int x = 0; x < 16; ++x)
                engine::synth::HiHat(s.track(), s.At(bar, x * 0.25), x % 2 ? 0.03f : 0.06f, false, 900 + bar * 16 + x);
            engine::synth::Kick(s.track(), s.At(bar, 0), 0.55f);
            engine::synth::Kick(s.track(), s.At(bar, 2), 0.5f);
            if (bar % 2) engine::synth::Kick(s.track(), s.At(bar, 2.5), 0.4f);
            engine::synth::Snare(s.track(), s.At(bar, 1), 0.22f, 1000 + bar);
            engine::synth::Snare(s.track(), s.At(bar, 3), 0.22f, 1100 + bar);
            // The last bar adds a fill of four sixteenths on beat 3, rising from 0.08 to 0.17 in
            // gain, to lead back into bar 0.
            if (bar == 7)
                for (int f = 0; f < 4; ++f)
                    engine::synth::Snare(s.track(), s.At(bar, 3 + f * 0.25), 0.08f + 0.03f * f, 1200 + f);
        }
    });
}

// 6. Dusk: G major sevenths, 84 bpm, swung; an electric piano, a walking bass and brushes.
std::vector<float> Dusk(int rate, std::size_t frames) {
    const std::array<Chord, 4> p{{{55, kMajor7}, {52, kMinor7}, {57, kMinor7}, {50, kDominant7}}};  // Gmaj7 Em7 Am7 D7
    return Compose(rate, frames, 84, 0.66f, 0.14f, [&](Song& s) {
        const Voice keys = Bell(0.05f, 0.9f);
        Voice tine = Bell(0.015f, 0.25f);
        const Voice bass = Bass(Wave::Triangle, 0.2f, 0.0f);
        const std::array<int, 4> walk{0, 7, 12, 10};
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& c = Of(p, bar);
            // In bar 7 this is the first chord again, so the bass leads across the loop point as
            // it does between other bars.
            const Chord& next = Of(p, bar + 1);
            // The off-beats fall at about two thirds of a beat, which makes the swing. The second
            // shaker, the late snare and the echo time use the same 0.66 and must change with it.
            for (const double at : {0.0, 1.66, 2.66}) {
                s.PlayChord(bar, at, 0.8, c, keys, 0, 0.008);
                // Doubles each chord tone an octave higher with a very short, quiet note, which
                // gives the keys their struck edge.
                for (const int tone : c.tones)
                    if (tone >= 0)
                        engine::synth::Note(s.track(), s.At(bar, at), s.Beats(0.1), NoteHz(c.root + tone + 12), tine);
            }
            for (int q = 0; q < 4; ++q) {
                // The fourth note lies a semitone under the next bar's bass root: in bar 0 the
                // next chord is Em, root 52, so it plays 27 and bar 1 opens on 28.
                const int note =
                    q == 3 ? next.root - 25 : c.root - 24 + walk[static_cast<std::size_t>(q)];  // a step into the next
                s.Play(bar, q, 0.8, note, bass);
                engine::synth::Shaker(s.track(), s.At(bar, q), 0.05f, 1300 + bar * 8 + q);
                engine::synth::Shaker(s.track(), s.At(bar, q + 0.66), 0.03f, 1400 + bar * 8 + q);
            }
            engine::synth::Kick(s.track(), s.At(bar, 0), 0.3f);
            engine::synth::Snare(s.track(), s.At(bar, 3.66), 0.05f, 1500 + bar);
        }
    });
}

// 7. Arcade: B-flat major, 132 bpm; chiptune pulse arpeggios, a triangle bass and noise drums.
std::vector<float> Arcade(int rate, std::size_t frames) {
    const std::array<Chord, 4> p{{{58, kMajor}, {55, kMinor}, {51, kMajor}, {53, kMajor}}};  // Bb Gm Eb F
    return Compose(rate, frames, 132, 0.0f, 0.0f, [&](Song& s) {
        Voice chip;
        chip.wave = Wave::Square;
        chip.pulseWidth = 0.25f;
        chip.gain = 0.035f;
        chip.envelope = Envelope{0.002f, 0.08f, 0.6f, 0.03f};
        Voice tri;
        tri.wave = Wave::Triangle;
        tri.gain = 0.2f;
        tri.envelope = Envelope{0.002f, 0.1f, 0.9f, 0.02f};
        // Copied from the chip voice, so the melody keeps its wave and envelope and changes only
        // width, gain and vibrato.
        Voice melody = chip;
        melody.pulseWidth = 0.5f;
        melody.gain = 0.04f;
        melody.vibratoHz = 6.0f;
        melody.vibratoCents = 10.0f;
        const std::array<int, 8> tune{70, 74, 77, 75, 74, 72, 70, 65};
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& c = Of(p, bar);
            for (int x = 0; x < 16; ++x) {
                // Runs through the triad and then repeats it an octave up: over root 58 the notes
                // are 58, 62, 65, 70, 74, 77. The figure starts afresh each bar, so its third pass
                // stops after four notes. Only triads fit, as the fourth tone is never read.
                const int tone = c.tones[static_cast<std::size_t>(x % 3)] + (x % 6 >= 3 ? 12 : 0);
                s.Play(bar, x * 0.25, 0.18, c.root + tone, chip);
                if (x % 2 == 0) engine::synth::HiHat(s.track(), s.At(bar, x * 0.25), 0.04f, false, 1600 + bar * 16 + x);
            }
            for (int e = 0; e < 8; ++e) s.Play(bar, e * 0.5, 0.3, c.root - 24 + (e % 2 ? 12 : 0), tri);
            engine::synth::Kick(s.track(), s.At(bar, 0), 0.45f);
            engine::synth::Kick(s.track(), s.At(bar, 2), 0.45f);
            engine::synth::Snare(s.track(), s.At(bar, 1), 0.15f, 1700 + bar);
            engine::synth::Snare(s.track(), s.At(bar, 3), 0.15f, 1800 + bar);
            // One long note a bar in the second half. Bars 4 to 7 read entries 0, 3, 4 and 7,
            // which are the notes 70, 75, 74 and 65.
            if (bar >= 4) s.Play(bar, 0, 3.5, tune[static_cast<std::size_t>(bar - 4) * 2 + (bar % 2)], melody);
        }
    });
}

// Ties a clip's name and tempo to the function that renders it from a sample rate and a frame
// count.
struct TrackDefinition {
    const char* name;
    double bpm;
    std::vector<float> (*make)(int, std::size_t);
};

// Each tempo must equal the one its function passes to Compose; otherwise the clip would not be
// eight bars long and the loop would break the beat. The order here is the order of the returned
// list.
constexpr std::array<TrackDefinition, 7> kTracks{{{"Music1 Sunny", 118, Sunny},
                                                  {"Music2 Night Road", 96, NightRoad},
                                                  {"Music3 Neon", 126, Neon},
                                                  {"Music4 Breeze", 90, Breeze},
                                                  {"Music5 Rally", 138, Rally},
                                                  {"Music6 Dusk", 84, Dusk},
                                                  {"Music7 Arcade", 132, Arcade}}};

}  // namespace

// Builds the clips on the first call and returns the same list afterwards, so every caller shares
// the same clip references.
const std::vector<engine::AudioClipRef>& MusicLoops() {
    static const std::vector<engine::AudioClipRef> loops = [] {
        std::vector<engine::AudioClipRef> made;
        // Eight bars of four beats, in seconds: 96 bpm gives 20 seconds and 118 bpm about 16.27.
        for (const TrackDefinition& t : kTracks) made.push_back(engine::MakeClip(t.name, 8 * 4 * 60.0 / t.bpm, t.make));
        return made;
    }();
    return loops;
}

}  // namespace zestrun
