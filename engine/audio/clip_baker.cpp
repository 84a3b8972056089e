/*
 * Runs through the clips on one thread, calling pcm() to make each one's samples; in the browser
 * it only holds the list.
 */
#include "engine/audio/clip_baker.h"

#include <utility>

namespace engine {

#ifdef __EMSCRIPTEN__
ClipBaker::ClipBaker(std::vector<AudioClipRef> clips) : clips_(std::move(clips)) {}

ClipBaker::~ClipBaker() = default;
#else
ClipBaker::ClipBaker(std::vector<AudioClipRef> clips)
    : clips_(std::move(clips)), worker_([this] {
          for (const AudioClipRef& clip : clips_) {
              // Looked at between clips only; a walk cut short leaves done_ false.
              if (stop_.load(std::memory_order_relaxed)) return;
              if (clip && clip->samples) clip->samples->pcm();
          }
          done_.store(true, std::memory_order_release);
      }) {}

ClipBaker::~ClipBaker() {
    stop_.store(true, std::memory_order_relaxed);
    worker_.join();
}
#endif

}  // namespace engine
