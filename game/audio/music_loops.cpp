// The seven tracks of the music rotation, composed in code.
//
// Every track is a piece of sixteen bars in one form: an intro (bars 1-4,
// the groove without the tune), the tune (5-8), a bridge on other chords
// with a tune of its own (9-12) and the tune again, an octave up with a
// harmony and a fill into the loop (13-16). The keys are the neighbours of C
// (C, A minor, E minor, F, G, D minor), so one track after another never
// jars. Each is made into a Track that wraps (tails and echoes ring on into
// the first bar), so it loops without a seam, and is mastered to the same
// integrated loudness.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/loudness.h"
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
using namespace instruments;

constexpr int kBars = 16;
constexpr double kMusicLoudness = -16.0;  // LUFS, integrated, every track alike
constexpr float kMusicCeiling = 0.72f;    // -2.9 dBFS: under -1 dBTP between the samples too

// A key: a tonic and the seven steps of its scale. Degrees count scale steps from the tonic (7 is the
// octave, negative below), so a tune written in degrees stays in the key.
struct Key {
    int tonic = 60;  // MIDI
    std::array<int, 7> steps{0, 2, 4, 5, 7, 9, 11};
    int Note(int degree) const {
        const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        return tonic + 12 * octave + steps[static_cast<std::size_t>(degree - 7 * octave)];
    }
};
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

// One note of a tune: when (in beats from the phrase's start), how long, which degree.
struct Step {
    double beat;
    double beats;
    int degree;
};
using Tune = std::vector<Step>;  // four bars

// What a track is made of; the arrangement is common to all.
struct Piece {
    Key key;
    double bpm = 120;
    std::array<int, 4> verse{0, 4, 5, 3};   // chord roots (degrees) of the four bars, played four times
    std::array<int, 4> bridge{3, 4, 2, 5};  // and of the bridge
    bool sevenths = false;
    Tune tune, bridgeTune;
    // Sixteen steps a bar: 'x' a hit, 'X' an accent, 'o' open (hats), '.' nothing.
    std::string_view kick, snare, hats, bridgeKick, bridgeSnare;
    bool shaker = false;    // the hats played as a shaker
    std::string_view bass;  // eight steps a bar: 'R' root, 'O' its octave, '5' the fifth, '.' rest
    std::string_view arp;   // sixteen steps a bar: chord tone 0-3 ('3' the root an octave up), '.' rest
    std::string_view comp;  // sixteen steps a bar: the chord struck, '.' rest
    Voice lead, pad, bassVoice, arpVoice, compVoice;
    double swing = 0.0;  // the off-beat eighths late by this share of an eighth
    float echoBeats = 0.75f, echoMix = 0.15f;
};

// The track being written: beats to seconds, and the piece's chords.
class Song final {
public:
    Song(Track& track, const Piece& piece) : track_(track), piece_(piece), beat_(60.0 / piece.bpm) {}
    double At(int bar, double beat) const {
        const double whole = std::floor(beat * 2.0);
        const double swung = whole + (static_cast<int>(whole) % 2 ? piece_.swing : 0.0) + (beat * 2.0 - whole);
        return (bar * 4 + swung * 0.5) * beat_;
    }
    double Beats(double n) const { return n * beat_; }
    Track& track() { return track_; }
    bool Bridge(int bar) const { return bar >= 8 && bar < 12; }
    int Root(int bar) const { return (Bridge(bar) ? piece_.bridge : piece_.verse)[static_cast<std::size_t>(bar % 4)]; }
    // The chord of the bar, as MIDI notes from `octave` octaves over the key's tonic.
    std::vector<int> Chord(int bar, int octave) const {
        std::vector<int> notes;
        const int root = Root(bar);
        for (int k = 0; k < (piece_.sevenths ? 4 : 3); ++k)
            notes.push_back(piece_.key.Note(root + 2 * k) + 12 * octave);
        return notes;
    }
    void Play(int bar, double beat, double beats, int note, const Voice& v) {
        engine::synth::Note(track_, At(bar, beat), Beats(beats), NoteHz(note), v);
    }

private:
    Track& track_;
    const Piece& piece_;
    // Seconds per beat; the constructor always replaces this default.
    double beat_ = 0.5;
};

std::uint32_t Seed(int bar, int step, int part) { return static_cast<std::uint32_t>(1 + bar * 64 + step * 4 + part); }

void Drums(Song& s, const Piece& p, int bar, float level) {
    const bool bridge = s.Bridge(bar);
    const std::string_view kick = bridge && !p.bridgeKick.empty() ? p.bridgeKick : p.kick;
    const std::string_view snare = bridge && !p.bridgeSnare.empty() ? p.bridgeSnare : p.snare;
    const bool intro = bar < 4;
    for (int x = 0; x < 16; ++x) {
        const double beat = x * 0.25;
        const auto at = static_cast<std::size_t>(x);
        if (at < kick.size() && kick[at] != '.') engine::synth::Kick(s.track(), s.At(bar, beat), level * 0.6f);
        if (!intro && at < snare.size() && snare[at] != '.')
            engine::synth::Snare(s.track(), s.At(bar, beat), level * (snare[at] == 'X' ? 0.3f : 0.16f),
                                 Seed(bar, x, 1));
        if (at < p.hats.size() && p.hats[at] != '.') {
            const float g = level * (p.hats[at] == 'X' ? 0.12f : 0.075f);
            if (p.shaker)
                engine::synth::Shaker(s.track(), s.At(bar, beat), g * 1.2f, Seed(bar, x, 2));
            else
                engine::synth::HiHat(s.track(), s.At(bar, beat), g, p.hats[at] == 'o', Seed(bar, x, 2));
        }
    }
    if (bar == 4 || bar == 8 || bar == 12)
        engine::synth::Cymbal(s.track(), s.At(bar, 0), level * 0.12f, Seed(bar, 0, 3));
    if (bar == 7 || bar == 15) {  // a fill into the next part: toms down, then the snare
        const std::array<double, 4> toms{196.0, 165.0, 131.0, 98.0};
        for (int k = 0; k < 4; ++k)
            engine::synth::Tom(s.track(), s.At(bar, 3.0 + 0.25 * k), level * 0.35f, toms[static_cast<std::size_t>(k)]);
    }
}

void Bass(Song& s, const Piece& p, int bar) {
    const std::vector<int> chord = s.Chord(bar, p.key.tonic < 57 ? -1 : -2);  // the root between 36 and 47
    for (int e = 0; e < 8; ++e) {
        const char c = e < static_cast<int>(p.bass.size()) ? p.bass[static_cast<std::size_t>(e)] : '.';
        if (c == '.') continue;
        int length = 1;  // held through the rests that follow
        while (e + length < 8 && p.bass[static_cast<std::size_t>(e + length)] == '.') ++length;
        const int note = c == 'O' ? chord[0] + 12 : c == '5' ? chord[2] : chord[0];
        s.Play(bar, e * 0.5, 0.5 * length - 0.1, note, p.bassVoice);
    }
}

void Harmony(Song& s, const Piece& p, int bar) {
    const std::vector<int> chord = s.Chord(bar, 0);
    if (p.pad.gain > 0.0f)
        for (const int n : chord) s.Play(bar, 0, 3.9, n, p.pad);
    for (int x = 0; x < 16 && x < static_cast<int>(p.arp.size()); ++x) {
        const char c = p.arp[static_cast<std::size_t>(x)];
        if (c < '0' || c > '3') continue;
        const int k = c - '0';
        const int note = k == 3 ? chord[0] + 12 : chord[static_cast<std::size_t>(k)];
        s.Play(bar, x * 0.25, 0.2, note + 12, p.arpVoice);
    }
    for (int x = 0; x < 16 && x < static_cast<int>(p.comp.size()); ++x)
        if (p.comp[static_cast<std::size_t>(x)] != '.' && p.compVoice.gain > 0.0f)
            for (const int n : chord) s.Play(bar, x * 0.25, 0.35, n, p.compVoice);
}

// A four-bar tune from `bar` on; `octave` lifts it, `harmony` adds a voice a third (two degrees) under.
void Melody(Song& s, const Piece& p, const Tune& tune, int bar, int octave, bool harmony) {
    Voice under = p.lead;
    under.gain *= 0.45f;
    for (const Step& n : tune) {
        const int b = bar + static_cast<int>(n.beat / 4.0);
        const double beat = std::fmod(n.beat, 4.0);
        s.Play(b, beat, n.beats, p.key.Note(n.degree) + 12 + 12 * octave, p.lead);
        if (harmony) s.Play(b, beat, n.beats, p.key.Note(n.degree - 2) + 12 + 12 * octave, under);
    }
}

// The form, common to every piece.
void Arrange(Song& s, const Piece& p) {
    for (int bar = 0; bar < kBars; ++bar) {
        Drums(s, p, bar, bar < 4 ? 0.8f : 1.0f);
        Bass(s, p, bar);
        Harmony(s, p, bar);
    }
    Melody(s, p, p.tune, 4, 0, false);
    Melody(s, p, p.bridgeTune, 8, 0, false);
    Melody(s, p, p.tune, 12, 1, true);
}

// Mastering: every track at the same integrated loudness, its peaks held under the ceiling.
std::vector<float> Master(Track& track) {
    std::vector<float>& s = track.samples();
    for (int pass = 0; pass < 2; ++pass) {  // the limiter takes a little loudness: a second pass makes it up
        const double level = engine::IntegratedLoudness(s, track.rate());
        if (level <= -100.0) break;
        engine::synth::Scale(s, static_cast<float>(std::pow(10.0, (kMusicLoudness - level) / 20.0)));
        engine::synth::Limit(track, kMusicCeiling);
    }
    // Bright hats can still overshoot between the samples: what is left over the ceiling is scaled away.
    const float truePeak = engine::TruePeak(s);
    if (truePeak > kPeakCeiling) engine::synth::Scale(s, kPeakCeiling / truePeak);
    return track.Take();
}

std::vector<float> Compose(int rate, std::size_t frames, const Piece& piece) {
    Track track(rate, frames, true);
    Song song(track, piece);
    Arrange(song, piece);
    if (piece.echoMix > 0.0f) engine::synth::Echo(track, song.Beats(piece.echoBeats), 0.35f, piece.echoMix);
    engine::synth::HighPass(track, 30.0f);
    engine::synth::Brighten(track, 2500.0f, 1.6f);  // presence: the hats, the tune's edge
    engine::synth::LowPass(track, 15000.0f);        // but no fizz to peak between the samples
    return Master(track);
}

// ---------------------------------------------------------------------------
// The pieces

// 1. Sunny: C major, 118 bpm; plucked arpeggios over a straight beat, a sung tune.
Piece Sunny() {
    Piece p;
    p.key = {60, kMajor};
    p.bpm = 118;
    p.verse = {0, 4, 5, 3};   // C G Am F
    p.bridge = {3, 4, 2, 5};  // F G Em Am
    p.tune = {{0, 1, 2},      {1, 0.5, 1}, {1.5, 0.5, 0}, {2, 1, 1}, {3, 1, 4}, {4, 1.5, 4},
              {5.5, 0.5, 3},  {6, 1, 1},   {7, 1, -1},    {8, 1, 0}, {9, 1, 2}, {10, 1.5, 5},
              {11.5, 0.5, 4}, {12, 2, 3},  {14, 1, 2},    {15, 1, 1}};
    p.bridgeTune = {{0, 1.5, 5}, {1.5, 0.5, 4}, {2, 2, 3},  {4, 1, 4},  {5, 1, 6},  {6, 2, 4},
                    {8, 1, 2},   {9, 1, 4},     {10, 1, 6}, {11, 1, 7}, {12, 3, 5}, {15, 1, 4}};
    p.kick = "x.......x.x.....";
    p.snare = "....x.......x...";
    p.hats = "x.x.x.x.x.x.x.xo";
    p.bass = "R.RR5.O.";
    p.arp = "0.1.2.1.0.1.2.3.";
    p.lead = Lead(Wave::Triangle, 0.11f, 0.0f);
    p.lead.detuneCents = 6.0f;
    p.pad = Pad(0.022f, 1400.0f);
    p.bassVoice = BassVoice(Wave::Saw, 0.12f, 420.0f);
    p.arpVoice = Pluck(0.06f, 1500.0f);
    p.compVoice = Silent();
    p.echoBeats = 0.75f;
    p.echoMix = 0.18f;
    return p;
}

// 2. Night Road: A minor, 96 bpm; a wide pad, a deep bass, bells through a long echo.
Piece NightRoad() {
    Piece p;
    p.key = {57, kMinor};
    p.bpm = 96;
    p.verse = {0, 5, 2, 6};   // Am F C G
    p.bridge = {3, 0, 5, 4};  // Dm Am F Em
    p.tune = {{0, 2, 4},     {2, 1, 2},  {3, 1, 4},  {4, 3, 5},  {7, 1, 4},  {8, 1.5, 2},
              {9.5, 0.5, 1}, {10, 2, 0}, {12, 1, 1}, {13, 1, 2}, {14, 2, -1}};
    p.bridgeTune = {{0, 1, 3}, {1, 1, 5}, {2, 2, 7},  {4, 2, 4},  {6, 2, 2},
                    {8, 1, 5}, {9, 1, 4}, {10, 2, 2}, {12, 3, 1}, {15, 1, 4}};
    p.kick = "x.........x.....";
    p.snare = "........X.......";
    p.hats = "..x...x...x...xx";
    p.shaker = true;
    p.bridgeKick = "x.......x.......";
    p.bass = "R.......";
    p.arp = "0.2.3.2.1.2.3.2.";
    p.lead = Lead(Wave::Triangle, 0.12f, 0.0f);
    p.lead.detuneCents = 7.0f;
    p.lead.envelope = Envelope{0.03f, 0.4f, 0.6f, 0.3f};
    p.pad = Pad(0.03f, 1000.0f);
    p.bassVoice = BassVoice(Wave::Sine, 0.22f, 0.0f);
    p.bassVoice.octaveMix = 0.0f;
    p.bassVoice.envelope = Envelope{0.02f, 0.5f, 0.8f, 0.3f};
    p.arpVoice = Bell(0.06f, 0.35f);
    p.compVoice = Silent();
    p.echoBeats = 0.75f;
    p.echoMix = 0.3f;
    return p;
}

// 3. Neon: E minor, 124 bpm; four to the floor, a resonant octave bass and a square riff.
Piece Neon() {
    Piece p;
    p.key = {52, kMinor};
    p.bpm = 124;
    p.verse = {0, 0, 5, 6};   // Em Em C D
    p.bridge = {3, 5, 2, 6};  // Am C G D
    p.tune = {{0, 0.5, 7},   {0.5, 0.5, 9}, {1, 1, 11}, {2, 0.5, 9},  {2.5, 1.5, 7},  {4, 0.5, 7},
              {4.5, 0.5, 9}, {5, 1, 11},    {6, 2, 12}, {8, 0.5, 12}, {8.5, 0.5, 11}, {9, 1, 9},
              {10, 2, 7},    {12, 1, 8},    {13, 1, 9}, {14, 2, 6}};
    p.bridgeTune = {{0, 2, 9},  {2, 2, 11}, {4, 2, 12}, {6, 2, 11}, {8, 1, 9},
                    {9, 1, 11}, {10, 2, 9}, {12, 2, 8}, {14, 2, 6}};
    p.kick = "x...x...x...x...";
    p.snare = "....x.......x...";
    p.hats = "..x...x...x...x.";
    p.bridgeSnare = "....x.......x.xx";
    p.bass = "RORORORO";
    p.arp = "";
    p.comp = "..x...x...x...x.";
    p.lead = Lead(Wave::Square, 0.05f, 2600.0f);
    p.lead.octaveMix = 0.0f;
    p.pad = Pad(0.018f, 1800.0f);
    p.bassVoice = BassVoice(Wave::Saw, 0.11f, 320.0f);
    p.bassVoice.resonance = 0.55f;
    p.bassVoice.cutoffBoost = 1400.0f;
    p.bassVoice.octaveMix = 0.2f;
    p.compVoice = Pluck(0.03f, 2200.0f);
    p.echoBeats = 0.5f;
    p.echoMix = 0.2f;
    return p;
}

// 4. Breeze: F major, 90 bpm; strummed chords, shaker sixteenths and a whistled tune.
Piece Breeze() {
    Piece p;
    p.key = {53, kMajor};
    p.bpm = 90;
    p.verse = {0, 2, 3, 4};   // F Am Bb C
    p.bridge = {5, 3, 0, 4};  // Dm Bb F C
    p.tune = {{0, 1.5, 2}, {1.5, 0.5, 4}, {2, 2, 7},  {4, 1, 6},  {5, 1, 4},  {6, 2, 2},
              {8, 1.5, 3}, {9.5, 0.5, 2}, {10, 2, 1}, {12, 1, 4}, {13, 1, 2}, {14, 2, 1}};
    p.bridgeTune = {{0, 2, 5}, {2, 1, 6}, {3, 1, 7}, {4, 3, 6}, {8, 1, 4}, {9, 1, 5}, {10, 2, 4}, {12, 4, 4}};
    p.kick = "x.......x.......";
    p.snare = "........x.......";
    p.hats = "x.xxX.xxx.xxX.xx";
    p.shaker = true;
    p.bass = "R...5...";
    p.comp = "x...x.x...x.x...";
    p.lead = Lead(Wave::Sine, 0.13f, 0.0f);
    p.lead.vibratoCents = 20.0f;
    p.lead.slideSemitones = -1.0f;
    p.lead.slideSeconds = 0.06f;
    p.pad = Silent();
    p.bassVoice = BassVoice(Wave::Triangle, 0.22f, 0.0f);
    p.compVoice.wave = Wave::Triangle;
    p.compVoice.gain = 0.06f;
    p.compVoice.envelope = Envelope{0.003f, 0.5f, 0.0f, 0.15f};
    p.echoBeats = 1.0f;
    p.echoMix = 0.15f;
    return p;
}

// 5. Rally: G major, 126 bpm; driving eighths, brass stabs on the off-beats.
Piece Rally() {
    Piece p;
    p.key = {55, kMajor};
    p.bpm = 126;
    p.verse = {0, 3, 0, 4};   // G C G D
    p.bridge = {5, 3, 1, 4};  // Em C Am D
    p.tune = {{0, 0.5, 4}, {0.5, 0.5, 4}, {1, 1, 5}, {2, 2, 4},  {4, 0.5, 3}, {4.5, 0.5, 3}, {5, 1, 2},  {6, 2, 3},
              {8, 0.5, 4}, {8.5, 0.5, 4}, {9, 1, 7}, {10, 1, 6}, {11, 1, 4},  {12, 1, 5},    {13, 1, 3}, {14, 2, 1}};
    p.bridgeTune = {{0, 1, 2}, {1, 1, 4}, {2, 2, 7},  {4, 2, 5}, {6, 2, 4},
                    {8, 1, 3}, {9, 1, 5}, {10, 2, 7}, {12, 4, 8}};
    p.kick = "x.......x.x.....";
    p.snare = "....X.......X...";
    p.hats = "x.xxX.xxx.xxX.xx";
    p.bridgeKick = "x...x...x...x...";
    p.bass = "RRRRRR5R";
    p.comp = "..x...x...x...x.";
    p.lead = Lead(Wave::Saw, 0.06f, 2400.0f);
    p.lead.detuneCents = 10.0f;
    p.pad = Silent();
    p.bassVoice = BassVoice(Wave::Saw, 0.11f, 480.0f);
    p.compVoice = Pluck(0.045f, 1600.0f);
    p.compVoice.envelope = Envelope{0.015f, 0.12f, 0.5f, 0.08f};
    p.compVoice.detuneCents = 10.0f;
    p.echoBeats = 0.5f;
    p.echoMix = 0.1f;
    return p;
}

// 6. Dusk: C major sevenths, 84 bpm, swung; an electric piano, a walking bass and brushes.
Piece Dusk() {
    Piece p;
    p.key = {60, kMajor};
    p.bpm = 84;
    p.verse = {0, 5, 1, 4};   // Cmaj7 Am7 Dm7 G7
    p.bridge = {3, 2, 1, 4};  // Fmaj7 Em7 Dm7 G7
    p.sevenths = true;
    p.swing = 0.33;
    p.tune = {{0, 1.5, 4}, {1.5, 0.5, 6}, {2, 2, 7},  {4, 1, 5},  {5, 1, 4},  {6, 2, 2},
              {8, 1.5, 3}, {9.5, 0.5, 4}, {10, 2, 5}, {12, 1, 6}, {13, 1, 4}, {14, 2, 3}};
    p.bridgeTune = {{0, 2, 5}, {2, 1, 7}, {3, 1, 9}, {4, 3, 8}, {8, 1, 6}, {9, 1, 5}, {10, 2, 3}, {12, 4, 4}};
    p.kick = "x.........x.....";
    p.snare = "....x.......x...";
    p.hats = "x..xx..xx..xx..x";
    p.shaker = true;
    p.bass = "R.5.O.5.";
    p.comp = "x.....x...x.....";
    p.lead = Bell(0.1f, 0.9f);
    p.lead.envelope.sustain = 0.3f;
    p.pad = Silent();
    p.bassVoice = BassVoice(Wave::Triangle, 0.22f, 0.0f);
    p.compVoice = Bell(0.045f, 0.9f);
    p.echoBeats = 0.66f;
    p.echoMix = 0.14f;
    return p;
}

// 7. Arcade: D minor, 120 bpm; chiptune pulse arpeggios, a triangle bass and noise drums.
Piece Arcade() {
    Piece p;
    p.key = {62, kMinor};
    p.bpm = 120;
    p.verse = {0, 5, 2, 6};   // Dm Bb F C
    p.bridge = {3, 4, 5, 6};  // Gm Am Bb C
    p.tune = {{0, 0.5, 0},   {0.5, 0.5, 2}, {1, 0.5, 4}, {1.5, 0.5, 7}, {2, 1, 6},     {3, 1, 4},
              {4, 1, 5},     {5, 1, 4},     {6, 2, 2},   {8, 0.5, 2},   {8.5, 0.5, 4}, {9, 0.5, 6},
              {9.5, 0.5, 9}, {10, 1, 8},    {11, 1, 6},  {12, 2, 7},    {14, 2, 6}};
    p.bridgeTune = {{0, 1, 3}, {1, 1, 5}, {2, 2, 7},  {4, 1, 4},  {5, 1, 6},  {6, 2, 8},
                    {8, 1, 5}, {9, 1, 7}, {10, 2, 9}, {12, 2, 8}, {14, 1, 7}, {15, 1, 6}};
    p.kick = "x.......x.......";
    p.snare = "....x.......x...";
    p.hats = "x.x.x.x.x.x.x.x.";
    p.bass = "RORORORO";
    p.arp = "0120120120120123";
    p.lead.wave = Wave::Square;
    p.lead.pulseWidth = 0.5f;
    p.lead.gain = 0.05f;
    p.lead.envelope = Envelope{0.002f, 0.08f, 0.7f, 0.03f};
    p.lead.vibratoHz = 6.0f;
    p.lead.vibratoCents = 10.0f;
    p.pad = Silent();
    p.bassVoice.wave = Wave::Triangle;
    p.bassVoice.gain = 0.2f;
    p.bassVoice.envelope = Envelope{0.002f, 0.1f, 0.9f, 0.02f};
    p.arpVoice.wave = Wave::Square;
    p.arpVoice.pulseWidth = 0.25f;
    p.arpVoice.gain = 0.03f;
    p.arpVoice.envelope = Envelope{0.002f, 0.08f, 0.6f, 0.03f};
    p.compVoice = Silent();
    p.echoMix = 0.0f;
    return p;
}

struct TrackDefinition {
    const char* name;
    Piece (*piece)();
};

constexpr std::array<TrackDefinition, 7> kTracks{{{"Music1 Sunny", Sunny},
                                                  {"Music2 Night Road", NightRoad},
                                                  {"Music3 Neon", Neon},
                                                  {"Music4 Breeze", Breeze},
                                                  {"Music5 Rally", Rally},
                                                  {"Music6 Dusk", Dusk},
                                                  {"Music7 Arcade", Arcade}}};

}  // namespace

const std::vector<engine::AudioClipRef>& MusicLoops() {
    static const std::vector<engine::AudioClipRef> loops = [] {
        std::vector<engine::AudioClipRef> made;
        for (const TrackDefinition& t : kTracks) {
            const double seconds = kBars * 4 * 60.0 / t.piece().bpm;
            made.push_back(engine::MakeClip(t.name, seconds, [make = t.piece](int rate, std::size_t frames) {
                return Compose(rate, frames, make());
            }));
        }
        return made;
    }();
    return loops;
}

}  // namespace zestrun
