/*
 * Queues timed callbacks, runs the due ones when pumped, and draws the simulated networks' random
 * numbers. Pump moves due events out before running them, so a callback may change the queue. A
 * clear inside a callback also drops the rest of that batch.
 */
#include "engine/ads/ad_events.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine::ads {

void AdEventQueue::Post(double due, std::function<void()> fn) {
    events_.push_back({due, posted_++, generation_, std::move(fn)});
}

void AdEventQueue::Pump(double now) {
    const std::uint64_t pumping = generation_++;
    // Take the due answers out first: an answer may post, clear or pump anew.
    std::vector<Event> due;
    for (auto it = events_.begin(); it != events_.end();) {
        if (it->due <= now && it->generation <= pumping) {
            due.push_back(std::move(*it));
            it = events_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Event& a, const Event& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    const std::uint64_t cleared = clears_;
    for (Event& e : due) {
        if (clears_ != cleared) return;  // the ad was disposed by an earlier answer: the rest never arrives
        e.fn();
    }
}

double AdEventQueue::nextDue() const {
    double next = 0.0;
    for (const Event& e : events_)
        if (next == 0.0 || e.due < next) next = e.due;
    return next;
}

// A certain or impossible outcome is settled without a draw, so it leaves the generator's sequence
// where it was.
bool AdDice::Chance(double p) { return p >= 1.0 || (p > 0.0 && Unit() < p); }

double AdDice::Between(double low, double high) { return high <= low ? low : low + (high - low) * Unit(); }

std::size_t AdDice::Pick(std::size_t count) {
    // With count 3, a draw of 0.7 gives 2.1, cut to 2; min catches a product rounded up to count.
    return count == 0 ? 0 : std::min(count - 1, static_cast<std::size_t>(Unit() * static_cast<double>(count)));
}

// Keeps the top 53 bits and scales by 2^-53, so the largest result stays just below 1.
double AdDice::Unit() { return static_cast<double>(generator_() >> 11) * (1.0 / 9007199254740992.0); }

double AdClockNow() {
    const Engine* engine = Engine::Current();
    return engine ? engine->clock().realtimeSinceStartup : 0.0;
}

}  // namespace engine::ads
