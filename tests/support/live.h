// What the running engine's scene holds, as the tests reach it: the first component of a kind, in scene order,
// on an active object. The game keeps no static handle to its managers; a test finds them where they live.
#pragma once

#include "engine/core/engine.h"

namespace zestrun {

// The running engine's T; null when no scene runs or none is there.
template <class T>
T* LivePart() {
    engine::Engine* live = engine::Engine::Current();
    return live ? live->FindObjectOfType<T>() : nullptr;
}

}  // namespace zestrun
