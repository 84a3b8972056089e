// The machinery both simulated ad networks share: the queue of answers
// waiting for their time, and each network's own random generator.
//
// A network never calls back inside the call that caused the answer: every
// answer is queued with the real time it is due, and the network's pump (a
// behaviour on a scene object) delivers the due ones during its Update, on
// the main thread. An answer queued while the pump runs waits for the next
// frame, and a cleared queue (a disposed ad, a host that is gone) delivers
// nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace engine::ads {

class AdEventQueue final {
public:
    // `fn` runs at the first pump at or after `due` (real seconds of the engine's clock).
    void Post(double due, std::function<void()> fn);
    // Runs the answers due by `now`, in the order they are due (then posted).
    void Pump(double now);
    void Clear() {
        events_.clear();
        ++clears_;
    }
    bool empty() const { return events_.empty(); }
    double nextDue() const;  // the earliest due time; 0 when empty

private:
    struct Event {
        double due = 0.0;
        std::uint64_t order = 0;
        std::uint64_t generation = 0;  // posted during this pump: waits for the next
        std::function<void()> fn;
    };
    std::vector<Event> events_;
    std::uint64_t posted_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t clears_ = 0;  // a clear during a pump drops the answers still to run
};

// A network's own dice, seeded from the game's seed, so that a run with
// --seed replays the network's answers exactly and the game's own random
// sequence does not depend on what the networks drew.
class AdDice final {
public:
    explicit AdDice(std::uint64_t seed) : generator_(seed) {}
    bool Chance(double p);                    // true with probability p
    double Between(double low, double high);  // uniform in [low, high]
    std::size_t Pick(std::size_t count);      // uniform in [0, count); 0 for an empty range

private:
    double Unit();  // [0, 1)
    std::mt19937_64 generator_;
};

// The real time of the running engine's clock; 0 without an engine.
double AdClockNow();

}  // namespace engine::ads
