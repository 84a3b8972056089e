// ClipBaker: makes the samples of clips on a worker thread, ahead of their
// first use.
//
// A clip's samples are made the first time anything needs them (see
// ClipSamples). Made on the main thread, the clips the first scene plays
// hold up the first frame; a baker makes them beside it instead, in the
// order given, so that the first use finds them ready. The samples are the
// same bits either way: the makers are pure functions of the sample rate
// and the length. A first use that comes while the worker is still making
// that clip waits for it; a clip is never made twice.
//
// The browser runs no threads: there the baker makes nothing ahead, and each
// clip is made at its first use, on the main loop.
//
// The destructor waits for the worker, which stops after the clip it is
// making: a baker never outlives its owner.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipBaker final {
public:
    explicit ClipBaker(std::vector<AudioClipRef> clips);  // starts at once
    ~ClipBaker();
    ClipBaker(const ClipBaker&) = delete;
    ClipBaker& operator=(const ClipBaker&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }  // every clip is made

private:
    std::vector<AudioClipRef> clips_;  // read by the worker only, until it is joined
    std::atomic<bool> stop_{false};    // relaxed: it only cuts the work short
    std::atomic<bool> done_{false};    // release/acquire: the samples are made before it reads true
#ifndef __EMSCRIPTEN__
    std::thread worker_;  // last: it starts once the rest is in place
#endif
};

}  // namespace engine
