// A run for a test of the engine: an engine::Services of null twins (an
// in-memory store, empty records, a render queue) and an engine made with its
// links, so the facades (Prefs, Pictures, Accessibility, TakePlayedSounds...)
// keep what the test does and the next test starts with none of it.
#pragma once

#include "engine/core/engine.h"
#include "engine/services/services.h"

namespace testing_support {

struct TestRun {
    engine::Services services;  // first: the engine's objects use it as they go
    engine::Engine engine{services.links()};
};

}  // namespace testing_support
