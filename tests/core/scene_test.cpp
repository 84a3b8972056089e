// Scenes: building, reloading, objects that survive a load, and handles
// across loads and across the engine's end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "tests/core/recorder.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;

// The usual surviving manager: the first one keeps itself across loads, each
// later copy (brought by the next load of the same scene) removes its object.
class Manager final : public engine::Cloneable<Manager, engine::Behaviour> {
public:
    static inline engine::Handle<Manager> instance;

    explicit Manager(CallLog* log) : log_(log) {}
    void Awake() override {
        if (instance) {
            log_->push_back("Manager.Awake(copy)");
            engine::Destroy(gameObject());
            return;
        }
        log_->push_back("Manager.Awake");
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        log_->push_back("Manager.OnDestroy");
        if (instance == this) instance = nullptr;
    }

    int coins = 0;  // state that must outlive a reload

private:
    CallLog* log_ = nullptr;
};

// "Game": a Manager object that also carries a Sidekick, and a Level whose
// Update asks for a reload in the frame given by reloadFrame.
class SceneTest : public CoreTest {
protected:
    SceneTest() {
        engine.RegisterScene("Game", [this](engine::Engine& e) {
            engine::GameObject* manager = e.CreateObject("Manager");
            manager->AddComponent<Manager>(&log);
            manager->AddComponent<Recorder>("Sidekick", &log);
            Spawn("Level", nullptr, {.update = [this](Recorder&) {
                      if (engine::Time::frameCount() == reloadFrame) engine::SceneManager::LoadScene("Game");
                  }});
        });
    }
    int ManagerObjects() const {
        return static_cast<int>(std::count_if(engine.objects().begin(), engine.objects().end(),
                                              [](const auto& o) { return o->name() == "Manager"; }));
    }
    std::int64_t reloadFrame = 2;
};

TEST_F(SceneTest, ReloadRequestedInAFrameIsCarriedOutAtItsEnd) {
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
    EXPECT_EQ(engine.activeScene(), "Game");
    EXPECT_THAT(Take(),
                ElementsAre("Manager.Awake", "Sidekick.Awake", "Sidekick.OnEnable", "Level.Awake", "Level.OnEnable"));
    const engine::Handle<engine::GameObject> oldLevel(engine.Find("Level"));
    Frames(1);
    Take();

    Frames(1);
    EXPECT_THAT(TakeFrameCalls(),
                ElementsAre("Sidekick.Update", "Level.Update", "Sidekick.LateUpdate", "Level.LateUpdate",
                            "Level.OnDisable", "Level.OnDestroy",  // the old scene goes
                            "Manager.Awake(copy)",                 // the copy's Sidekick never wakes
                            "Level.Awake", "Level.OnEnable",       // the new scene wakes
                            "Manager.OnDestroy"));                 // and the copy goes
    EXPECT_FALSE(oldLevel);
    EXPECT_NE(engine.Find("Level"), nullptr);

    Frames(1);
    EXPECT_THAT(Only(Take(), {"Start"}), ElementsAre("Level.Start"));
}

TEST_F(SceneTest, SurvivingManagerKeepsItsStateAcrossReloads) {
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
    Manager* const first = Manager::instance.get();
    ASSERT_NE(first, nullptr);
    first->coins = 7;

    for (int reload = 0; reload < 3; ++reload) {
        reloadFrame = engine::Time::frameCount() + 1;
        Frames(1);
        EXPECT_EQ(Manager::instance.get(), first);
        EXPECT_EQ(ManagerObjects(), 1);
    }
    EXPECT_EQ(first->coins, 7);
    EXPECT_EQ(first->gameObject()->GetComponents<engine::Behaviour>().size(), 2u);
    EXPECT_THAT(Only(Take(), {"Awake"}), ElementsAre("Manager.Awake", "Sidekick.Awake", "Level.Awake", "Level.Awake",
                                                     "Level.Awake", "Level.Awake"));
}

// A load may hang new objects under a survivor: they belong to the new scene
// and wake with it, like everything else the builder made.
TEST_F(SceneTest, ObjectsBuiltUnderASurvivorWakeWithTheScene) {
    engine.RegisterScene("Annex", [this](engine::Engine&) {
        Spawn("Annex", &Manager::instance->transform());
        Manager::instance->gameObject()->AddComponent<Recorder>("Extra", &log);
    });
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
    Frames(1);
    Take();

    ASSERT_TRUE(engine.LoadSceneNow("Annex"));
    EXPECT_THAT(Only(Take(), {"Awake", "OnEnable"}),
                ElementsAre("Extra.Awake", "Extra.OnEnable", "Annex.Awake", "Annex.OnEnable"));
    Frames(1);
    EXPECT_THAT(Only(Take(), {"Start"}), ElementsAre("Annex.Start", "Extra.Start"));
}

TEST_F(SceneTest, OnlyRootObjectsCanSurvive) {
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
    engine::GameObject* child = engine.CreateObject("Child", &engine.Find("Level")->transform());
    const engine::Handle<engine::GameObject> handle(child);
    engine::TakeLogLines();
    engine.DontDestroyOnLoad(child);
    EXPECT_TRUE(LoggedContaining("root objects only"));
    engine.LoadScene("Game");
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(SceneTest, UnknownSceneIsReportedAndChangesNothing) {
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
    engine::TakeLogLines();
    EXPECT_FALSE(engine.LoadSceneNow("Nowhere"));
    EXPECT_TRUE(LoggedContaining("no scene named 'Nowhere'"));
    engine.LoadScene("Nowhere");
    EXPECT_TRUE(LoggedContaining("RegisterScene"));
    Frames(1);
    EXPECT_EQ(engine.activeScene(), "Game");
    EXPECT_NE(engine.Find("Level"), nullptr);
}

// Static handles such as a manager's instance must not dangle once the
// application's engine is gone: the next engine starts from scratch.
TEST(EngineEnd, DestroysEveryObjectAndStaticHandlesReadNull) {
    testing_support::QuietLog quiet;
    CallLog log;
    {
        engine::Engine e;
        e.RegisterScene("Game", [&log](engine::Engine& eng) {
            engine::GameObject* manager = eng.CreateObject("Manager");
            manager->AddComponent<Manager>(&log);
            manager->AddComponent<Recorder>("Sidekick", &log);
        });
        ASSERT_TRUE(e.LoadSceneNow("Game"));
        e.RunFrame(1.0 / 60);
        EXPECT_TRUE(Manager::instance);
        log.clear();
    }
    EXPECT_FALSE(Manager::instance);
    EXPECT_THAT(log, ElementsAre("Sidekick.OnDisable", "Manager.OnDestroy", "Sidekick.OnDestroy"));
    EXPECT_EQ(engine::Engine::Current(), nullptr);
}

}  // namespace
}  // namespace coretest
