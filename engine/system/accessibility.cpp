#include "engine/system/accessibility.h"

namespace engine {
namespace {

bool gReducedMotion = false;
bool gColourBlind = false;

}  // namespace

bool Accessibility::reducedMotion() { return gReducedMotion; }
void Accessibility::setReducedMotion(bool on) { gReducedMotion = on; }
bool Accessibility::colourBlind() { return gColourBlind; }
void Accessibility::setColourBlind(bool on) { gColourBlind = on; }

}  // namespace engine
