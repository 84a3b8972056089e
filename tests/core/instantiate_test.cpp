// Templates and Instantiate: copies are whole, independent trees whose
// references into the template point into the copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/core/recorder.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds one template tree and one road object outside it before each test, then copies the
// template and compares copy and original. Copying hands WheelLink a map through which it
// redirects its references, and this happens before the copy's Awake. Callbacks from template and
// copies would all land in the fixture's log, so an empty log proves silence and the order of
// entries proves the order of waking. Since Take empties the log, a check placed after it sees
// just what followed.
class Spin final : public engine::Cloneable<Spin> {
public:
    float speed = 0.0f;
};

// Refers to a child of its own tree and to an object outside it.
class WheelLink final : public engine::Cloneable<WheelLink, engine::Behaviour> {
public:
    explicit WheelLink(CallLog* log) : log_(log) {}
    void Awake() override {
        // Uses the object's current name, so a copy logs "Car(Clone)", whereas a Recorder logs the
        // name given at construction and still says "Car" after copying.
        log_->push_back(gameObject()->name() + ".LinkAwake");
        wheelWasMineInAwake = wheel && wheel->transform().parent() == &transform();
    }
    // On entry the copied members still refer to the template's objects. Remap turns the
    // template's wheel into the copy's wheel and hands back the road unchanged, because the road
    // has no counterpart in the copy.
    void OnCloned(const engine::CloneMap& map) override {
        wheel = map.Remap(wheel);
        road = map.Remap(road);
    }

    engine::Handle<engine::GameObject> wheel;
    engine::GameObject* road = nullptr;  // not part of the template: stays as it is
    bool wheelWasMineInAwake = false;

private:
    CallLog* log_ = nullptr;
};

// Template "Car" at (1, 0, 0): Spin 3, a Recorder, a WheelLink, and a child
// "Wheel" with a Recorder and Spin 5.
class InstantiateTest : public CoreTest {
protected:
    InstantiateTest() {
        road = engine.CreateObject("Road");
        car = engine.CreateTemplate("Car");
        car->transform().setLocalPosition({1, 0, 0});
        car->AddComponent<Spin>()->speed = 3.0f;
        car->AddComponent<Recorder>("Car", &log);
        // Hanging the wheel under the template makes it part of the template, so its Recorder
        // stays silent although the object comes from the ordinary CreateObject.
        engine::GameObject* wheel = engine.CreateObject("Wheel", &car->transform());
        wheel->AddComponent<Recorder>("Wheel", &log);
        wheel->AddComponent<Spin>()->speed = 5.0f;
        // Added after the Recorder, which is why LinkAwake follows both Car.Awake and Car.OnEnable
        // in the expected logs.
        WheelLink* link = car->AddComponent<WheelLink>(&log);
        link->wheel = wheel;
        link->road = road;
    }
    static engine::GameObject* WheelOf(engine::GameObject* o) { return o->transform().GetChild(0)->gameObject(); }

    engine::GameObject* road = nullptr;
    engine::GameObject* car = nullptr;
};

TEST_F(InstantiateTest, TemplateNeverGetsCallbacksNorShowsInLookups) {
    Frames(3);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(car->activeInHierarchy());
    EXPECT_FALSE(WheelOf(car)->activeInHierarchy());
    EXPECT_EQ(engine.Find("Car"), nullptr);
    EXPECT_EQ(engine.FindIncludingInactive("Wheel"), nullptr);
    EXPECT_THAT(engine.FindObjectsOfType<Spin>(), IsEmpty());

    // Destroying a template is silent too: its behaviours never woke, so there is no OnDisable or
    // OnDestroy to deliver.
    engine::Destroy(car);
    Frames(1);
    EXPECT_THAT(log, IsEmpty());
}

// The copy wakes only once it is whole: in Awake its reference already
// points at its own wheel.
TEST_F(InstantiateTest, CopyWakesWholeWithItsReferencesRemapped) {
    engine::GameObject* copy = engine.Instantiate(*car);
    EXPECT_THAT(Take(),
                ElementsAre("Car.Awake", "Car.OnEnable", "Car(Clone).LinkAwake", "Wheel.Awake", "Wheel.OnEnable"));
    const WheelLink* link = copy->GetComponent<WheelLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->wheelWasMineInAwake);
    EXPECT_EQ(link->wheel.get(), WheelOf(copy));
    EXPECT_EQ(link->road, road);
    EXPECT_EQ(car->GetComponent<WheelLink>()->wheel.get(), WheelOf(car)) << "the template keeps its own";
    EXPECT_EQ(WheelOf(copy)->name(), "Wheel");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(copy->isTemplate());

    Frames(1);
    EXPECT_THAT(Only(Take(), {"Start"}), ElementsAre("Car.Start", "Wheel.Start"));
}

TEST_F(InstantiateTest, CopiesAreIndependent) {
    engine::GameObject* first = engine.Instantiate(*car);
    // The free function must give the same kind of copy as the member. Before "::" the name engine
    // means the namespace, even though the fixture has a member of that name.
    engine::GameObject* second = engine::Instantiate(*car);
    ASSERT_NE(first->GetComponent<Spin>(), car->GetComponent<Spin>());
    EXPECT_EQ(first->components().size(), car->components().size());
    EXPECT_FLOAT_EQ(first->GetComponent<Spin>()->speed, 3.0f);
    EXPECT_FLOAT_EQ(WheelOf(first)->GetComponent<Spin>()->speed, 5.0f);
    EXPECT_EQ(first->GetComponent<Spin>()->gameObject(), first);

    // Changes a value on the root, one on the child and the position, so that sharing at any of
    // these places would show in the template or the second copy.
    first->GetComponent<Spin>()->speed = 9.0f;
    WheelOf(first)->GetComponent<Spin>()->speed = 9.0f;
    first->transform().setLocalPosition({4, 4, 4});
    for (engine::GameObject* other : {car, second}) {
        EXPECT_FLOAT_EQ(other->GetComponent<Spin>()->speed, 3.0f);
        EXPECT_FLOAT_EQ(WheelOf(other)->GetComponent<Spin>()->speed, 5.0f);
        EXPECT_EQ(other->transform().localPosition(), (engine::Vector3{1, 0, 0}));
    }

    // A handle reads null once its object is deleted, so it can show that destroying the first
    // copy spared this wheel; a raw pointer could not.
    const engine::Handle<engine::GameObject> secondWheel(WheelOf(second));
    engine::Destroy(first);
    Frames(1);
    EXPECT_TRUE(secondWheel);
    EXPECT_EQ(car->transform().childCount(), 1);
    EXPECT_EQ(second->GetComponent<WheelLink>()->wheel.get(), secondWheel.get());
}

TEST_F(InstantiateTest, CopyUnderAnInactiveParentWakesWithIt) {
    engine::GameObject* garage = engine.CreateObject("Garage");
    garage->transform().setLocalPosition({0, 0, 10});
    garage->SetActive(false);
    engine::GameObject* copy = engine.Instantiate(*car, &garage->transform());
    EXPECT_EQ(copy->transform().parent(), &garage->transform());
    // The template's local (1, 0, 0) is kept under a parent at (0, 0, 10), which gives the world
    // position (1, 0, 10).
    EXPECT_EQ(copy->transform().position(), (engine::Vector3{1, 0, 10})) << "placed by its local values";
    EXPECT_THAT(Take(), IsEmpty());

    garage->SetActive(true);
    EXPECT_THAT(Only(Take(), {"Awake", "LinkAwake"}), ElementsAre("Car.Awake", "Car(Clone).LinkAwake", "Wheel.Awake"));
}

TEST_F(InstantiateTest, CopyKeepsDisabledBehavioursAndInactiveChildren) {
    car->GetComponent<Recorder>()->setEnabled(false);
    WheelOf(car)->SetActive(false);
    engine::GameObject* copy = engine.Instantiate(*car);
    // The disabled Recorder still wakes but logs no OnEnable, and the inactive wheel does not wake
    // at all.
    EXPECT_THAT(Take(), ElementsAre("Car.Awake", "Car(Clone).LinkAwake"));
    EXPECT_FALSE(copy->GetComponent<Recorder>()->enabled());
    EXPECT_FALSE(WheelOf(copy)->activeSelf());
}

}  // namespace
}  // namespace coretest
