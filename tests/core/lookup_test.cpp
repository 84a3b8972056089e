// Look-ups by type: FindObjectOfType and FindObjectsOfType are served from
// the engine's registries, and must answer exactly what a walk over the
// scene's objects in creation order would (the game relies on which object
// comes first), through every change a scene goes through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/core/recorder.h"

namespace coretest {
namespace {

class Part : public engine::Cloneable<Part> {};
class Wheel final : public engine::Cloneable<Wheel, Part> {};

// Active in the hierarchy, worked out from the parents as the definition says.
bool ActiveByParents(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf() || t->gameObject()->isTemplate()) return false;
    return true;
}

// The walk the registries stand in for: live active objects in creation
// order, then the components of each in the order they were added.
template <class T>
std::vector<T*> Walk(const engine::Engine& e) {
    std::vector<T*> found;
    for (const auto& o : e.objects())
        if (!o->destroyRequested() && ActiveByParents(*o))
            for (T* t : o->GetComponents<T>()) found.push_back(t);
    return found;
}

class LookupTest : public CoreTest {
protected:
    engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* o = engine.CreateObject(name, parent);
        named_.push_back(o);
        return o;
    }
    engine::GameObject* Named(const std::string& name) const {
        for (const engine::Handle<engine::GameObject>& o : named_)
            if (o && o->name() == name) return o.get();
        return nullptr;
    }
    void ExpectSameAsWalk(const std::string& step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(engine.FindObjectsOfType<Part>(), Walk<Part>(engine));
        EXPECT_EQ(engine.FindObjectsOfType<Wheel>(), Walk<Wheel>(engine));
        const std::vector<Part*> parts = Walk<Part>(engine);
        EXPECT_EQ(engine.FindObjectOfType<Part>(), parts.empty() ? nullptr : parts.front());
        for (const auto& o : engine.objects()) EXPECT_EQ(o->activeInHierarchy(), ActiveByParents(*o)) << o->name();
    }

    std::vector<engine::Handle<engine::GameObject>> named_;  // objects of this test, alive or not
};

TEST_F(LookupTest, AnswersAsAWalkOverTheSceneThroughEveryChange) {
    engine.RegisterScene("Scene", [this](engine::Engine& e) {
        Make("Fresh")->AddComponent<Wheel>();
        Make("Plain")->AddComponent<Part>();
    });
    // Looked up before anything exists, so that every later change must keep the lists.
    EXPECT_EQ(engine.FindObjectOfType<Part>(), nullptr);
    EXPECT_TRUE(engine.FindObjectsOfType<Wheel>().empty());

    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"objects with parts, one a child",
         [&] {
             Make("A")->AddComponent<Part>();
             Make("B")->AddComponent<Wheel>();
             Make("C", &Named("A")->transform())->AddComponent<Wheel>();
         }},
        {"a part added later to the first object still comes first", [&] { Named("A")->AddComponent<Wheel>(); }},
        {"the parent switched off hides its child", [&] { Named("A")->SetActive(false); }},
        {"the child moved to the root shows again", [&] { Named("C")->transform().SetParent(nullptr); }},
        {"moved under an inactive object it hides",
         [&] { Named("B")->transform().SetParent(&Named("A")->transform()); }},
        {"the parent back on", [&] { Named("A")->SetActive(true); }},
        {"a destroyed component is skipped at once", [&] { engine::Destroy(Named("A")->GetComponent<Part>()); }},
        {"and gone after the frame", [&] { Frames(1); }},
        {"a destroyed object with its children", [&] { engine::Destroy(Named("A")); }},
        {"gone after the frame", [&] { Frames(1); }},
        {"a part added to an object already going",
         [&] {
             engine::Destroy(Named("C"));
             Named("C")->AddComponent<Wheel>();
         }},
        {"gone with it", [&] { Frames(1); }},
        {"a template is never found, its copy is",
         [&] {
             engine::GameObject* t = engine.CreateTemplate("Template");
             t->AddComponent<Wheel>();
             Make("Under", &t->transform())->AddComponent<Part>();
             engine.Instantiate(*t);
         }},
        {"a survivor, then a scene load",
         [&] {
             engine::GameObject* keeper = Make("Keeper");
             keeper->AddComponent<Wheel>();
             engine.DontDestroyOnLoad(keeper);
             ASSERT_TRUE(engine.LoadSceneNow("Scene"));
         }},
        {"an object made inactive before its parts",
         [&] {
             engine::GameObject* off = Make("Off");
             off->SetActive(false);
             off->AddComponent<Wheel>();
         }},
    };
    for (const Step& step : steps) {
        step.apply();
        ExpectSameAsWalk(step.what);
    }
    ASSERT_NE(engine.FindObjectOfType<Wheel>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Wheel>()->gameObject()->name(), "Keeper");  // the survivor is older than the load
}

// Which lists a class joins is worked out once per class: a list first asked
// for after its classes were attached must still take their later copies in
// and let them go.
TEST_F(LookupTest, AListAskedForLateKeepsClassesSeenBeforeIt) {
    EXPECT_TRUE(engine.FindObjectsOfType<Wheel>().empty());
    Make("Early wheel")->AddComponent<Wheel>();
    Make("Early part")->AddComponent<Part>();
    ExpectSameAsWalk("the list of parts first asked for here");
    Make("Late wheel")->AddComponent<Wheel>();
    Make("Late part")->AddComponent<Part>();
    ExpectSameAsWalk("copies of both classes after it");
    engine::Destroy(Named("Early wheel"));
    engine::Destroy(Named("Late part"));
    Frames(1);
    ExpectSameAsWalk("one of each gone");
    EXPECT_EQ(engine.FindObjectsOfType<Part>().size(), 2u);
}

TEST_F(LookupTest, AcceptPicksTheFirstMatchInSceneOrder) {
    Make("One")->AddComponent<Part>();
    Make("Two")->AddComponent<Wheel>();
    Make("Three")->AddComponent<Wheel>();
    Part* found = engine.FindObjectOfType<Part>([](const Part& p) { return p.gameObject()->name() != "One"; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject()->name(), "Two");
    EXPECT_EQ(engine.FindObjectOfType<Wheel>([](const Wheel&) { return false; }), nullptr);
}

}  // namespace
}  // namespace coretest
