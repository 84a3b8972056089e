// Thumbnails: pictures of 3D models, rendered by the window when it can.
//
// Game code asks for a picture of a model (a template or a live object)
// under a name; the window's renderer, before it draws a frame, renders the
// oldest model asked for into an offscreen buffer from a three-quarter front
// view, over a transparent background, and stores the pixels as the named
// Picture (engine/render/picture.h), where Images find them by name. One a
// frame: a software renderer takes several milliseconds for each, and a
// level's start would stutter if it drew them all at once.
// A later request under the same name replaces one still waiting, so asking
// again (at every scene load, say) never piles requests up. Headless no
// window takes them: they wait, and the pictures never appear.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine {

struct ThumbnailRequest {
    std::string picture;       // the Picture's name
    Handle<GameObject> model;  // the model; a request whose model is gone is dropped
    int size = 256;            // width and height in pixels
};

struct Thumbnails {
    static void Request(std::string picture, GameObject* model, int size);
    static bool TakeNext(ThumbnailRequest& out);  // the oldest waiting request; false when none waits
    static std::size_t waiting();
};

}  // namespace engine
