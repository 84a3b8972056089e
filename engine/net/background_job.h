// BackgroundJob: one piece of work on a worker thread, watched from the
// main thread.
//
// The main thread starts the work, asks done() once a frame and then takes
// the result; nothing is shared while the work runs but the cancel flag.
// Destroying the job (or Stop) raises the flag and waits for the worker, so
// a job never outlives its owner: the work must look at the flag often
// (HttpGet does, every few milliseconds).
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace engine {

template <class Result>
class BackgroundJob final {
public:
    using Work = std::function<Result(const std::atomic<bool>& cancel)>;

    BackgroundJob() = default;
    ~BackgroundJob() { Stop(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts `work` on a new thread; a job runs once.
    void Start(Work work) {
        if (thread_.joinable() || taken_) return;
        thread_ = std::thread([this, work = std::move(work)] {
            result_.emplace(work(cancel_));
            done_.store(true, std::memory_order_release);
        });
    }
    bool running() const { return thread_.joinable() && !done(); }
    bool done() const { return done_.load(std::memory_order_acquire); }

    // The result, once done(); afterwards the job is spent.
    Result Take() {
        thread_.join();
        taken_ = true;
        done_.store(false, std::memory_order_relaxed);
        return std::move(*result_);
    }

    // Gives the work up and waits for its thread.
    void Stop() {
        cancel_.store(true);
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    bool taken_ = false;
    std::optional<Result> result_;  // written by the worker before done_, read by the owner after it
    std::thread thread_;
};

}  // namespace engine
