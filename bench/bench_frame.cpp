// One headless frame of the engine core (Engine::RunFrame at 60 Hz, no
// systems), for a scene of N objects of one behaviour each:
//
//   BM_EmptyFrame           no objects: the fixed cost of a frame.
//   BM_IdleBehaviours/N     each behaviour's Update does almost nothing.
//   BM_DelayedCalls/N       each behaviour's Update asks for a call 0.5 s
//                           later, every frame. A call asked in frame k runs
//                           in frame k + 30, so once 30 frames have gone by
//                           each frame adds N calls and runs N: a steady
//                           30 * N calls wait, the case of a busy game.
//   BM_CoinTaken/N          N objects without behaviours (the road's pieces
//                           and scenery) and one coin, an object with a
//                           behaviour: every frame the coin is destroyed and
//                           a new one made, as when the car takes coins in a
//                           row. Against BM_EmptyFrame, the cost of a
//                           destruction in a scene of N objects.
//
// The set-up runs 60 frames before measuring, so Start is over and the
// delayed calls have reached their steady state.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60;

class Idle final : public engine::Cloneable<Idle, engine::Behaviour> {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

class Caller final : public engine::Cloneable<Caller, engine::Behaviour> {
public:
    void Update() override;
    void Tick() { ++ticks; }
    int ticks = 0;
};

constexpr engine::DelayedCall<Caller> kTick{"Tick", &Caller::Tick};

void Caller::Update() { Invoke(kTick, 0.5f); }

template <class T>
void RunScene(benchmark::State& state, int objects) {
    engine::SetLogToStderr(false);
    engine::Engine e;
    for (int i = 0; i < objects; ++i) e.CreateObject("Object")->AddComponent<T>();
    for (int i = 0; i < kWarmUpFrames; ++i) e.RunFrame(kFrame);
    for (auto _ : state) e.RunFrame(kFrame);
    state.counters["pending_calls"] = static_cast<double>(e.PendingCalls().size());
}

void BM_EmptyFrame(benchmark::State& state) { RunScene<Idle>(state, 0); }

class Coin final : public engine::Cloneable<Coin, engine::Behaviour> {
public:
    void Update() override { engine::Destroy(gameObject()); }  // taken at once
    void OnDestroy() override { gameObject()->engine().CreateObject("Coin")->AddComponent<Coin>(); }
};

void BM_CoinTaken(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::Engine e;
    for (int i = 0; i < state.range(0); ++i) e.CreateObject("Piece");
    e.CreateObject("Coin")->AddComponent<Coin>();
    for (int i = 0; i < kWarmUpFrames; ++i) e.RunFrame(kFrame);
    for (auto _ : state) e.RunFrame(kFrame);
}
void BM_IdleBehaviours(benchmark::State& state) { RunScene<Idle>(state, static_cast<int>(state.range(0))); }
void BM_DelayedCalls(benchmark::State& state) { RunScene<Caller>(state, static_cast<int>(state.range(0))); }

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_CoinTaken)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_IdleBehaviours)->Arg(100)->Arg(1000);
BENCHMARK(BM_DelayedCalls)->Arg(100)->Arg(1000);

}  // namespace
