// AccessibilityManager: the colour-blind and reduced-motion settings.
//
// Each is stored under its own key, 0 or 1, beside the player record (whose
// stored text stays as it is): "ColourBlindMode" and "ReducedMotion", both
// off when absent. At creation the stored values reach the engine-wide
// answers (engine::Accessibility) and the colour-blind mode reaches the
// player's material, which the car and the blocks it may bump share: it then
// wears stripes that the crash obstacles' material does not. Each setting has
// a two-state toggle on the settings popup, built like the vibration toggle:
// its first child is the knob, placed for the stored value when the manager
// starts, and its animation has the triggers "On" and "Off".
//
// One per scene; the newest registers. When the game ends (the last manager
// goes) the engine-wide answers go back to off.
#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/ui/selectable.h"

namespace zestrun {

class AccessibilityManager final : public engine::Cloneable<AccessibilityManager, engine::Behaviour> {
public:
    static constexpr std::string_view kColourBlindKey = "ColourBlindMode";
    static constexpr std::string_view kReducedMotionKey = "ReducedMotion";
    static constexpr float kKnobTravel = 35.0f;

    engine::Handle<engine::Button> ColourBlindToggle;    // first child: the knob
    engine::Handle<engine::Button> ReducedMotionToggle;  // first child: the knob
    engine::MaterialRef PlayerMaterial;                  // the car's and the bumpable blocks' material

    static bool isColourBlindOn();  // the stored setting
    static bool isReducedMotionOn();

    void Awake() override;      // the stored settings reach the engine and the material
    void Start() override;      // places the knobs
    void OnDestroy() override;  // the engine's answers go back to off with the game that set them
    void ToggleColourBlind();
    void ToggleReducedMotion();

private:
    void Apply() const;
};

}  // namespace zestrun
