// Thumbnails: pictures of 3D models, rendered by the window when it can.
//
// Game code asks for a picture of a model (a template or a live object)
// under a name; the window's renderer, before it draws a frame, renders
// every model asked for into an offscreen buffer from a three-quarter front
// view, over a transparent background, and hands the pixels back through
// Store, which keeps them as the named Picture (engine/render/picture.h),
// where Images find them by name. Ask when the picture is about to be
// seen: it is there in the very frame that shows it.
//
// A picture is remembered by its look: the model's parts (shape, enabled,
// place, turn and scale against the model, and their materials' colour,
// pattern, gloss, glow and edges) and the size. Asking for a look the named
// picture shows already asks for nothing; asking for a look drawn before
// (the car in last level's colours) puts it back at once. The pictures a
// name no longer shows are kept, newest first, within kCacheBytes. A later
// request under the same name replaces one still waiting, so asking again
// never piles requests up. Headless no window takes them: they wait, and the
// pictures never appear. The requests, looks and kept pictures are the run's
// (its RenderQueue keeps the book); on an engine made without services a
// request is dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/picture.h"

namespace engine {

struct ThumbnailRequest {
    std::string picture;       // the Picture's name
    Handle<GameObject> model;  // the model; a request whose model is gone is dropped
    int size = 256;            // width and height in pixels
    std::uint64_t look = 0;    // what the model looks like at that size (see above)
};

// The run's requests and remembered looks.
struct ThumbnailBook {
    struct Shown {
        std::uint64_t look = 0;
        std::uint64_t version = 0;  // the Picture's version when it was stored: a picture changed since is not ours
    };
    struct Kept {
        std::string picture;
        std::uint64_t look = 0;
        Picture pixels;
    };
    std::vector<ThumbnailRequest> waiting;
    std::unordered_map<std::string, Shown> shown;
    std::deque<Kept> kept;  // newest first
    std::size_t keptBytes = 0;
};

struct Thumbnails {
    static constexpr std::size_t kCacheBytes = 4u << 20;  // about 2.5 colour themes of the shop's 256-pixel cars

    static void Request(std::string picture, GameObject* model, int size);
    static bool TakeNext(ThumbnailRequest& out);  // the oldest waiting request; false when none waits
    // The window's rendering of `done`: shown under its name, remembered for its look.
    static void Store(const ThumbnailRequest& done, std::vector<std::uint8_t> rgba);
    static std::size_t waiting();
    static std::size_t cachedBytes();  // the pictures kept that no name shows now
    static void Clear();               // forgets every request, look and kept picture
};

}  // namespace engine
