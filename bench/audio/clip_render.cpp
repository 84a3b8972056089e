// clip_render OUTDIR: writes every clip of the game as a mono WAV, scaled by
// the gain the sound manager plays it with at SoundVolume 1 (effects x 0.5,
// the crash x 0.25, the music channel x 0.5), so the files compare as heard.
// Built by mix_report.sh from the sources of the tree it measures, so the
// same program measures the clips before and after a change.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/audio/wav_file.h"
#include "game/audio/sound_bank.h"
#if __has_include("game/audio/stings.h")
#include "game/audio/stings.h"
#define ZESTRUN_HAS_STINGS 1
#endif

namespace {

bool Write(const std::string& dir, const engine::AudioClipRef& clip, double gain) {
    const engine::Pcm& pcm = clip->samples->pcm();
    zestrun::bench::Wav wav{pcm.sampleRate, 1, pcm.samples};
    for (float& x : wav.samples) x = static_cast<float>(x * gain);
    std::string name = clip->name;
    for (char& c : name)
        if (c == ' ') c = '_';
    const bool ok = zestrun::bench::WriteWav(dir + "/" + name + ".wav", wav);
    std::printf("%s %.4f %s\n", name.c_str(), gain, ok ? "written" : "FAILED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clip_render OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<engine::AudioClipRef> table = zestrun::WorldMusicTable();
    bool ok = true;
    for (std::size_t i = 0; i < table.size(); ++i)
        ok &= Write(dir, table[i], i == 1 ? zestrun::kCrashGain : i < 4 ? zestrun::kEffectGain : zestrun::kChannelGain);
    ok &= Write(dir, zestrun::ButtonClickSound(), zestrun::kEffectGain);
#ifdef ZESTRUN_HAS_STINGS
    for (const engine::AudioClipRef& sting : zestrun::StingClips()) ok &= Write(dir, sting, zestrun::kStingGain);
#endif
    return ok ? 0 : 1;
}
