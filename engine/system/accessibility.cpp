#include "engine/system/accessibility.h"

#include "engine/core/engine.h"

namespace engine {
namespace {

// An engine made without services has every mode off, and setting one keeps nothing.
ComfortModes* Modes() { return CurrentPart(&ServiceLinks::comfort); }

}  // namespace

bool Accessibility::reducedMotion() {
    const ComfortModes* m = Modes();
    return m && m->reducedMotion;
}
void Accessibility::setReducedMotion(bool on) {
    if (ComfortModes* m = Modes()) m->reducedMotion = on;
}
bool Accessibility::colourBlind() {
    const ComfortModes* m = Modes();
    return m && m->colourBlind;
}
void Accessibility::setColourBlind(bool on) {
    if (ComfortModes* m = Modes()) m->colourBlind = on;
}

}  // namespace engine
