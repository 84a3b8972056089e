// RenderQueue: what one run hands the window to draw beside its scene.
//
// The pictures made while the game runs, the thumbnails asked for and the
// looks they were drawn with, and the visual effects asked for since the
// window's last frame. engine::Services keeps one for each run, so a restart
// starts with none of the last run's; the facades (Pictures, Thumbnails,
// VisualEffects) reach it through the current engine. `drawn` says whether a
// window draws the run at all: headless, the effects cost nothing.
#pragma once

#include "engine/render/picture.h"
#include "engine/render/thumbnails.h"
#include "engine/render/visual_effects.h"

namespace engine {

struct RenderQueue {
    bool drawn = false;  // a window draws this run: the visual effects are taken (VisualEffects::SetEnabled)
    PictureBook pictures;
    ThumbnailBook thumbnails;
    VisualEffects::Pending effects;
};

}  // namespace engine
