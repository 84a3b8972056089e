#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

enum class Repeat { Once, Loop, PingPong };

struct TweenState {
    std::uint64_t id = 0;
    float from = 0.0f;
    float to = 0.0f;
    double seconds = 0.0;
    Repeat repeat = Repeat::Once;
    double elapsed = 0.0;  // double: a pulse that runs for an hour must not drift
    std::int64_t madeInFrame = 0;
    std::function<void(float)> onUpdate;
    bool dead = false;
};

// Blends so that u == 1 gives exactly `to`.
float Blend(float from, float to, double u) {
    const float f = static_cast<float>(u);
    return from * (1.0f - f) + to * f;
}

// The value at the tween's elapsed time, and whether a tween that does not repeat is over.
std::pair<float, bool> Evaluate(const TweenState& t) {
    if (t.seconds <= 0.0) return {t.to, t.repeat == Repeat::Once};
    switch (t.repeat) {
        case Repeat::Once:
            if (t.elapsed >= t.seconds) return {t.to, true};
            return {Blend(t.from, t.to, t.elapsed / t.seconds), false};
        case Repeat::Loop:
            return {Blend(t.from, t.to, std::fmod(t.elapsed, t.seconds) / t.seconds), false};
        case Repeat::PingPong: {
            const double phase = std::fmod(t.elapsed, 2.0 * t.seconds) / t.seconds;  // 0..2: out, then back
            return {Blend(t.from, t.to, phase <= 1.0 ? phase : 2.0 - phase), false};
        }
    }
    return {t.to, true};
}

// Ticks the tweens of one object. Each tween is held by pointer so that a
// callback adding tweens (growing the list) never moves the one that runs;
// a tween cancelled while the list is walked is only marked, and swept after.
class TweenRunner final : public Cloneable<TweenRunner, Behaviour> {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner& o) : Cloneable(o) {}  // a copied object carries none of the tweens

    std::uint64_t Add(TweenState state) {
        state.id = ++lastId_;
        tweens_.push_back(std::make_unique<TweenState>(std::move(state)));
        return tweens_.back()->id;
    }

    TweenState* Find(std::uint64_t id) {
        for (const auto& t : tweens_)
            if (t->id == id && !t->dead) return t.get();
        return nullptr;
    }

    void CancelAll() {
        for (const auto& t : tweens_) t->dead = true;
        if (!ticking_) tweens_.clear();
    }

    int Count() const {
        return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
    }

    void Update() override {
        ticking_ = true;
        const Clock& clock = gameObject()->engine().clock();
        const std::int64_t frame = clock.frameCount;
        const double dt = clock.deltaTime;         // game time of this frame (Update never runs inside a fixed step)
        const std::size_t count = tweens_.size();  // tweens added by callbacks wait for the next frame
        for (std::size_t i = 0; i < count; ++i) {
            TweenState& t = *tweens_[i];
            if (t.dead || t.madeInFrame == frame) continue;
            t.elapsed += dt;
            const auto [value, over] = Evaluate(t);
            if (over) t.dead = true;  // before the callback, so a callback checking Count() sees it gone
            if (t.onUpdate) t.onUpdate(value);
            // A callback that destroyed the object ends its tweens here, not a frame later.
            if (destroyRequested() || gameObject()->destroyRequested()) break;
        }
        ticking_ = false;
        std::erase_if(tweens_, [](const auto& t) { return t->dead; });
    }

private:
    static inline std::uint64_t lastId_ = 0;  // ids are unique across objects, so a stale ref never finds a new tween
    std::vector<std::unique_ptr<TweenState>> tweens_;
    bool ticking_ = false;
};

TweenRunner* RunnerOf(const GameObject* owner) { return owner ? owner->GetComponent<TweenRunner>() : nullptr; }

void SetRepeat(const Handle<GameObject>& owner, std::uint64_t id, Repeat repeat) {
    if (TweenRunner* runner = RunnerOf(owner.get()))
        if (TweenState* t = runner->Find(id)) t->repeat = repeat;
}

}  // namespace

TweenRef& TweenRef::PingPong() {
    SetRepeat(owner_, id_, Repeat::PingPong);
    return *this;
}

TweenRef& TweenRef::Loop() {
    SetRepeat(owner_, id_, Repeat::Loop);
    return *this;
}

bool TweenRef::valid() const {
    TweenRunner* runner = RunnerOf(owner_.get());
    return runner && runner->Find(id_);
}

TweenRef Tween::Value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> onUpdate) {
    if (!owner || owner->destroyRequested()) {
        LogWarning("TWEEN", "a value tween needs a live owner object; pass the object it animates");
        return TweenRef(nullptr, 0);
    }
    TweenRunner* runner = RunnerOf(owner);
    if (!runner) runner = owner->AddComponent<TweenRunner>();
    TweenState state;
    state.from = from;
    state.to = to;
    state.seconds = std::max(0.0f, seconds);
    state.madeInFrame = owner->engine().clock().frameCount;
    state.onUpdate = std::move(onUpdate);
    return TweenRef(owner, runner->Add(std::move(state)));
}

void Tween::Cancel(GameObject* owner) {
    if (TweenRunner* runner = RunnerOf(owner)) runner->CancelAll();
}

int Tween::Count(const GameObject* owner) {
    const TweenRunner* runner = RunnerOf(owner);
    return runner ? runner->Count() : 0;
}

}  // namespace engine
