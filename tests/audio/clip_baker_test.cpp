// Clips made on the worker thread: the same bits as made on the main thread,
// made once however the main thread's first use falls against the worker,
// and a baker that goes early leaves the rest to be made on first use.
#include "engine/audio/clip_baker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace zestrun::audio_test {
namespace {

using namespace std::chrono_literals;

// A tone whose maker counts its runs and takes a while, so that a first use
// from the main thread can come while the worker is making it.
engine::AudioClipRef CountedTone(std::atomic<int>& runs, std::chrono::milliseconds takes) {
    return engine::MakeClip("Tone", 0.1, [&runs, takes](int rate, std::size_t frames) {
        runs.fetch_add(1);
        std::this_thread::sleep_for(takes);
        std::vector<float> s(frames);
        for (std::size_t i = 0; i < frames; ++i) s[i] = 0.5f * std::sin(6.2831853f * 440.0f * i / rate);
        return s;
    });
}

TEST(ClipBakerTest, MakesTheSameBitsOnceWheneverTheMainThreadFirstAsks) {
    std::atomic<int> reference = 0;
    const std::vector<float> onMain = CountedTone(reference, 0ms)->samples->pcm().samples;
    struct Case {
        const char* when;
        std::chrono::milliseconds askAfter;  // after the baker starts
    };
    for (const Case& c : {Case{"at once, while the worker makes it", 0ms}, Case{"once the worker is done", 120ms}}) {
        std::atomic<int> runs = 0;
        const engine::AudioClipRef clip = CountedTone(runs, 50ms);
        engine::ClipBaker baker({clip});
        std::this_thread::sleep_for(c.askAfter);
        EXPECT_EQ(clip->samples->pcm().samples, onMain) << c.when;
        EXPECT_EQ(runs.load(), 1) << c.when;
        EXPECT_TRUE(clip->samples->made()) << c.when;
    }
}

TEST(ClipBakerTest, GoneEarlyItLeavesTheRestToTheirFirstUse) {
    std::atomic<int> runs = 0;
    std::vector<engine::AudioClipRef> clips;
    for (int i = 0; i < 20; ++i) clips.push_back(CountedTone(runs, 20ms));
    { engine::ClipBaker baker(clips); }  // goes after the clip it is making, not after all twenty
    EXPECT_LT(runs.load(), 20);
    for (const engine::AudioClipRef& clip : clips) EXPECT_EQ(clip->samples->pcm().samples.size(), 4410u);
    EXPECT_EQ(runs.load(), 20);
}

}  // namespace
}  // namespace zestrun::audio_test
