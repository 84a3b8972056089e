/*
 * Keeps two on/off settings in the stored preferences and passes them on to the engine-wide
 * answers and the player's material. A toggle flips the stored value first and Apply then reads
 * everything back from storage, so the store is the one source and the manager holds no copy. The
 * same Apply runs at creation, at start and after each toggle.
 */
#include "game/flow/accessibility_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/system/accessibility.h"
#include "engine/system/prefs.h"
#include "engine/ui/rect_transform.h"

namespace zestrun {
namespace {

bool Stored(std::string_view key) { return engine::Prefs::GetInt(key, 0) == 1; }

// The move is relative to where the scene put the knob, so it must run once per scene: on takes 35
// off x, off adds 35, and a second call would shift the knob again.
void PlaceKnob(engine::Button* toggle, bool on) {
    engine::Transform* first = toggle ? toggle->transform().GetChild(0) : nullptr;
    auto* knob = first ? first->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (knob) knob->anchoredPosition.x += on ? -AccessibilityManager::kKnobTravel : AccessibilityManager::kKnobTravel;
}

// Flips a stored 0/1 setting and plays its toggle's animation; the new value.
bool Flip(std::string_view key, engine::Button* toggle) {
    // Any stored value other than 1 counts as off, so flipping it gives 1.
    const bool on = !Stored(key);
    engine::Prefs::SetInt(key, on ? 1 : 0);
    if (auto* animation = toggle ? toggle->GetComponent<engine::Animator>() : nullptr)
        animation->SetTrigger(on ? "On" : "Off");
    return on;
}

}  // namespace

bool AccessibilityManager::isColourBlindOn() { return Stored(kColourBlindKey); }
bool AccessibilityManager::isReducedMotionOn() { return Stored(kReducedMotionKey); }

void AccessibilityManager::Awake() { Apply(); }

void AccessibilityManager::Start() {
    Apply();  // again: the scene sets the material after creating the manager
    PlaceKnob(ColourBlindToggle.get(), isColourBlindOn());
    PlaceKnob(ReducedMotionToggle.get(), isReducedMotionOn());
}

void AccessibilityManager::OnDestroy() {
    // A newer scene's manager has taken over: the settings stay as it applied them.
    for (const AccessibilityManager* other : gameObject()->engine().FindObjectsOfType<AccessibilityManager>())
        if (other != this) return;
    engine::Accessibility::setColourBlind(false);
    engine::Accessibility::setReducedMotion(false);
}

void AccessibilityManager::ToggleColourBlind() {
    Flip(kColourBlindKey, ColourBlindToggle.get());
    Apply();
}

void AccessibilityManager::ToggleReducedMotion() {
    Flip(kReducedMotionKey, ReducedMotionToggle.get());
    Apply();
}

void AccessibilityManager::Apply() const {
    engine::Accessibility::setColourBlind(isColourBlindOn());
    engine::Accessibility::setReducedMotion(isReducedMotionOn());
    if (PlayerMaterial)
        PlayerMaterial->pattern = isColourBlindOn() ? engine::MaterialPattern::Stripes : engine::MaterialPattern::Plain;
}

}  // namespace zestrun
