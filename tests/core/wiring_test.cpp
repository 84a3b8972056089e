// A mis-wired engine stops at the mistake with a line that names the fix:
// the shortcuts called with no engine made, a system added twice.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"

namespace {

class Counting final : public engine::EngineSystem {};

struct WiringCase {
    const char* name;
    std::function<void()> mistake;
    const char* fix;  // what the assertion's line must say
};

TEST(WiringTest, EachMistakeStopsNamingItsFix) {
    const WiringCase cases[] = {
        // Instantiate, Destroy and DontDestroyOnLoad ask for the acting engine before they touch their object;
        // Instantiate takes a reference, which no object can be bound to without an engine to make it.
        {"DontDestroyOnLoad with no engine", [] { engine::DontDestroyOnLoad(nullptr); },
         "no engine: make an engine::Engine before Instantiate, Destroy or DontDestroyOnLoad"},
        {"Destroy with no engine", [] { engine::Destroy(static_cast<engine::GameObject*>(nullptr)); },
         "no engine: make an engine::Engine before Instantiate, Destroy"},
        {"a scene load with no engine", [] { engine::SceneManager::LoadScene("GameScene"); },
         "no engine: make an engine::Engine first"},
        {"a system added twice",
         [] {
             engine::Engine e;
             Counting system;
             e.AddSystem(&system);
             e.AddSystem(&system);
         },
         "a system is added once"},
        {"a null system", [] { engine::Engine().AddSystem(nullptr); }, "make the system before adding it"},
    };
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    for (const WiringCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.mistake(), std::string("ASSERT: .*") + c.fix);
    }
}

}  // namespace
