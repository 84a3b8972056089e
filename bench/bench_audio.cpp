// Audio costs: one frame of the audio system (hand the sources to OpenAL and
// render the frame's samples on the loopback device), and making the clips.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/sound_bank.h"

namespace {

// The engine loop and `effects` overlapping effects, as during play.
void BM_AudioFrame(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::Engine e;
    engine::AudioSystem audio(e, engine::AudioOutput::Loopback);
    e.AddSystem(&audio);
    audio.Preload(zestrun::StartUpClips());
    engine::GameObject* o = e.CreateObject("Sound");
    auto* music = o->AddComponent<engine::AudioSource>();
    music->clip = zestrun::EngineLoop();
    music->loop = true;
    music->pitch = 1.7f;
    music->Play();
    for (int i = 0; i < state.range(0); ++i) {
        auto* fx = o->AddComponent<engine::AudioSource>();
        fx->clip = zestrun::CrashSound();
        fx->loop = true;
        fx->Play();
    }
    for (auto _ : state) e.RunFrame(1.0 / 60.0);
    engine::SetLogToStderr(true);
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Making one clip's samples, cold (each is made once per process; this measures the first time).
void BM_MakeClips(benchmark::State& state) {
    std::vector<engine::AudioClipRef> all = zestrun::WorldMusicTable();
    all.push_back(zestrun::ButtonClickSound());
    for (auto _ : state) {
        for (const auto& clip : all) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(clip->samples->pcm().samples.data());
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            state.counters[clip->name + " ms"] = ms;
        }
    }
}
BENCHMARK(BM_MakeClips)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
