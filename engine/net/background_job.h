// BackgroundJob: one piece of work on a worker thread, watched from the
// main thread.
//
// The main thread starts the work, asks done() once a frame and then takes
// the result; nothing is shared while the work runs but the cancel flag.
// Destroying the job (or Stop) raises the flag and waits for the worker, so
// that a job does not outlive its owner: the work must look at the flag often
// (HttpGet does, every few milliseconds). A worker that does not stop within
// kStopWait (a picture decoder deep in one huge frame, which cannot look at
// the flag) is let go: it finishes on its own, on state it shares with no
// one, and nothing waits for it. So quitting or restarting never waits more
// than a second for a worker.
//
// Memory order: the worker writes the result, then sets done with release;
// the owner reads done with acquire, then the result.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace engine {

template <class Result>
class BackgroundJob final {
public:
    using Work = std::function<Result(const std::atomic<bool>& cancel)>;
    static constexpr std::chrono::milliseconds kStopWait{1000};

    BackgroundJob() = default;
    ~BackgroundJob() { Stop(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts `work` on a new thread; a job runs once.
    void Start(Work work) {
        if (thread_.joinable() || taken_) return;
        // The worker holds the state too: it outlives the job if the worker is let go.
        thread_ = std::thread([state = state_, work = std::move(work)] {
            state->result.emplace(work(state->cancel));
            state->done.store(true, std::memory_order_release);
        });
    }
    bool running() const { return thread_.joinable() && !done(); }
    bool done() const { return !taken_ && state_->done.load(std::memory_order_acquire); }

    // The result, once done(); afterwards the job is spent.
    Result Take() {
        thread_.join();
        taken_ = true;
        return std::move(*state_->result);
    }

    // Gives the work up and waits for its thread, at most kStopWait.
    void Stop() {
        state_->cancel.store(true);
        if (!thread_.joinable()) return;
        const auto deadline = std::chrono::steady_clock::now() + kStopWait;
        while (!state_->done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (state_->done.load(std::memory_order_acquire))
            thread_.join();
        else
            thread_.detach();
    }

private:
    struct State {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        std::optional<Result> result;  // written by the worker before done, read by the owner after it
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    bool taken_ = false;
    std::thread thread_;
};

}  // namespace engine
