/*
 * Screen reads go to the current engine's ScreenSize, looked up afresh on each call, so they
 * follow whichever run is current.
 */
#include "engine/render/screen.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

ScreenSize* Current() {
    const Engine* engine = Engine::Current();
    return engine ? engine->services().screen : nullptr;
}

}  // namespace

int Screen::width() {
    const ScreenSize* size = Current();
    return size ? size->width : kDefaultWidth;
}

int Screen::height() {
    const ScreenSize* size = Current();
    return size ? size->height : kDefaultHeight;
}

void Screen::SetSize(int width, int height) {
    // Checked before the engine is looked up, so SetSize(0, 0) warns even with no engine, and a
    // stored size never drops below 1 x 1.
    if (width < 1 || height < 1) {
        LogWarning("RENDER", "screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                 " ignored; both sides must be at least one pixel");
        return;
    }
    if (ScreenSize* size = Current()) *size = {width, height};
}

}  // namespace engine
