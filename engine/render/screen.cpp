#include "engine/render/screen.h"

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

ScreenSize& Current() {
    static ScreenSize size;
    return size;
}

}  // namespace

int Screen::width() { return Current().width; }

int Screen::height() { return Current().height; }

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        LogWarning("RENDER", "screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                 " ignored; both sides must be at least one pixel");
        return;
    }
    Current() = {width, height};
}

}  // namespace engine
