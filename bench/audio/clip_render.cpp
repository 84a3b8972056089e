// clip_render OUTDIR: writes every clip of the game as a mono WAV, scaled by
// the gain the sound manager plays it with at SoundVolume 1 (effects x 0.5,
// the crash x 0.25, the music channel x 0.5), so the files compare as heard.
// First it makes them, one at a time as the baker's worker does, and prints
// what each costs: the time to make it and the memory it holds (its float
// samples, and the 16-bit copy OpenAL keeps once it is played).
// Built by mix_report.sh from the sources of the tree it measures, so the
// same program measures the clips before and after a change.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/audio/sound_bank.h"
#include "wav_file.h"  // beside this file: the tree measured gives every other header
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
    std::vector<engine::AudioClipRef> all = zestrun::StartUpClips();  // the worker's order at start-up
    const std::size_t startUp = all.size();
    all.insert(all.end(), table.begin() + 4, table.end() - 1);  // then the music, each ahead of its first play
#ifdef ZESTRUN_HAS_STINGS
    for (const engine::AudioClipRef& sting : zestrun::StingClips()) all.push_back(sting);
#endif
    double startUpMs = 0.0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        const engine::Pcm& pcm = all[i]->samples->pcm();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i < startUp) startUpMs += ms;
        const double mb = static_cast<double>(pcm.samples.size()) * (4 + 2) / 1e6;
        std::printf("cost %-20s %6.1f s %7.1f ms %6.2f MB\n", all[i]->name.c_str(), all[i]->length, ms, mb);
    }
    std::printf("cost start-up-clips %.1f ms\n", startUpMs);
    bool ok = true;
    for (std::size_t i = 0; i < table.size(); ++i)
        ok &= Write(dir, table[i], i == 1 ? zestrun::kCrashGain : i < 4 ? zestrun::kEffectGain : zestrun::kChannelGain);
    ok &= Write(dir, zestrun::ButtonClickSound(), zestrun::kEffectGain);
#ifdef ZESTRUN_HAS_STINGS
    for (const engine::AudioClipRef& sting : zestrun::StingClips()) ok &= Write(dir, sting, zestrun::kStingGain);
#endif
    return ok ? 0 : 1;
}
