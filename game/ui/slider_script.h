// SliderScript: the level's progress bar, from the start line to the finish.
//
// The bar only moves forward: a car pushed back does not lower it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Slider;
}

namespace zestrun {

class SliderScript final : public engine::Cloneable<SliderScript, engine::Behaviour> {
public:
    engine::Handle<engine::GameObject> StartLine;
    engine::Handle<engine::GameObject> Player;
    engine::Handle<engine::GameObject> FinishLine;

    void Start() override;
    void Update() override;

    float totalDistance() const { return TotalDistance; }

private:
    float TotalDistance = 0.0f;  // z of the finish line minus z of the start line, taken at start
    float TempDistance = 0.0f;   // the latest progress fraction
    engine::Handle<engine::Slider> bar_;
};

}  // namespace zestrun
