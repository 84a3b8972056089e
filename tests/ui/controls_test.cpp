// Buttons and sliders: when a control takes a press, run-time listeners, the
// slider's range and change-only callbacks, and looking controls up by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/ui/ui_test.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Canvas > Screen (with a group) > Panel (with a group) > Button.
class ControlTest : public UiTest {
public:  // the table of cases below reaches into the fixture
    // Members are initialised in the order they are declared, so the canvas has to stay above the
    // screen, the screen above the panel and the panel above the button. A line moved up would
    // pass on a pointer that is not set yet.
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* screen = MakeElement("Screen", canvas->gameObject(), At(0, 0, 1080, 1920));
    engine::CanvasGroup* screenGroup = screen->AddComponent<engine::CanvasGroup>();
    engine::GameObject* panel = MakeElement("Panel", screen, At(0, 0, 1080, 1920));
    engine::CanvasGroup* panelGroup = panel->AddComponent<engine::CanvasGroup>();
    engine::Button* button = MakeButton("Button", panel, At(100, 100, 300, 100));
    // The listeners append to this list, so it records both which of them ran and in what order.
    // GoogleTest builds a new fixture for each test, so it starts empty.
    std::vector<std::string> calls;
};

struct InteractableCase {
    const char* what;
    // The parameter is a ControlTest&, while the test body belongs to a class derived from it. C++
    // does not let a derived class reach protected members through a reference to its base, so the
    // fixture's members have to be public.
    std::function<void(ControlTest&)> change;
};

TEST_F(ControlTest, AButtonIsInteractableOnlyWhenNothingSwitchesItOff) {
    button->onClick.AddListener([this] { calls.push_back("click"); });
    // Without this check a button that was never interactable would pass all the cases below.
    ASSERT_TRUE(button->IsInteractable());

    const InteractableCase cases[] = {
        {"its own flag", [](ControlTest& t) { t.button->interactable = false; }},
        {"its object inactive", [](ControlTest& t) { t.button->gameObject()->SetActive(false); }},
        {"a parent inactive", [](ControlTest& t) { t.screen->SetActive(false); }},
        {"the behaviour disabled", [](ControlTest& t) { t.button->setEnabled(false); }},
        {"the nearest group", [](ControlTest& t) { t.panelGroup->interactable = false; }},
        {"a group further up", [](ControlTest& t) { t.screenGroup->interactable = false; }},
        {"a group on its own object",
         [](ControlTest& t) { t.button->gameObject()->AddComponent<engine::CanvasGroup>()->interactable = false; }},
    };
    // Each round makes one change, checks the query and the press, then restores the button. The
    // last row adds a group to the button and leaves it there, merely switching it on again.
    for (const InteractableCase& c : cases) {
        SCOPED_TRACE(c.what);
        ControlTest& self = *this;
        c.change(self);
        EXPECT_FALSE(button->IsInteractable());
        // Press() is called directly, with no hit test before it, so the refusal has to come from
        // Press() itself.
        button->Press();
        EXPECT_THAT(calls, IsEmpty());

        // Undo, so that each case switches off exactly one thing.
        button->interactable = true;
        button->gameObject()->SetActive(true);
        screen->SetActive(true);
        button->setEnabled(true);
        panelGroup->interactable = true;
        screenGroup->interactable = true;
        // In the rounds before the last row the button has no group of its own, and the lookup
        // gives null.
        if (auto* own = button->gameObject()->GetComponent<engine::CanvasGroup>()) own->interactable = true;
        // A restore that missed something would let the next case pass for the wrong reason, so
        // the test stops here.
        ASSERT_TRUE(button->IsInteractable());
    }

    // A faded group does not make the button non-interactable; it only lets hits through.
    panelGroup->alpha = 0.0f;
    screenGroup->blocksRaycasts = false;
    EXPECT_TRUE(button->IsInteractable());
    // This is the first press to be recorded, which also shows that the listener was connected all
    // along: the empty lists above came from refused presses.
    button->Press();
    EXPECT_THAT(calls, ElementsAre("click"));
}

TEST_F(ControlTest, ListenersRunInOrderAndCanAllBeRemoved) {
    button->onClick.AddListener([this] { calls.push_back("first"); });
    button->onClick.AddListener([this] { calls.push_back("second"); });
    button->Press();
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    button->Press();
    // The list was not cleared, so the same two entries mean that the second press called nothing.
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    // Rewiring after removal, as a shop button does when it is reused.
    button->onClick.AddListener([this] { calls.push_back("rewired"); });
    button->Press();
    EXPECT_THAT(calls, ElementsAre("first", "second", "rewired"));
}

TEST_F(ControlTest, ListenersChangingTheListDuringAPressTakeEffectFromTheNextPress) {
    // This listener empties the list it is being called from, itself included, and then adds a new
    // one. The press must therefore work from the listeners it started with: "after" still runs
    // though already removed, and "added" waits for the next press.
    button->onClick.AddListener([this] {
        calls.push_back("remover");
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { calls.push_back("added"); });
    });
    button->onClick.AddListener([this] { calls.push_back("after"); });

    button->Press();
    EXPECT_THAT(calls, ElementsAre("remover", "after")) << "the press in progress keeps its listeners";
    // Both original listeners are gone and just "added" is left.
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    calls.clear();
    button->Press();
    EXPECT_THAT(calls, ElementsAre("added"));
}

TEST_F(ControlTest, ACopiedButtonKeepsItsListeners) {
    engine::GameObject* prefab = engine.CreateTemplate("ShopButton");
    prefab->AddComponent<engine::RectTransform>();
    auto* original = prefab->AddComponent<engine::Button>();
    // The closure holds the test and not the button, so a copy of it writes to the same list
    // whichever button is pressed.
    original->onClick.AddListener([this] { calls.push_back("wired"); });

    engine::GameObject* copy = engine.Instantiate(*prefab, &panel->transform());
    auto* copied = copy->GetComponent<engine::Button>();
    ASSERT_NE(copied, nullptr);
    copied->Press();
    EXPECT_THAT(calls, ElementsAre("wired"));
    // The list still holds the one entry from the copy; a second "wired" would mean that the
    // template had reacted.
    original->Press();
    EXPECT_THAT(calls, ElementsAre("wired")) << "the template itself is never active";
}

class SliderTest : public UiTest {
protected:
    SliderTest() {
        // The slider is declared further down, yet it already exists here: member initialisers run
        // before the constructor's body.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    engine::Slider* slider = engine.CreateObject("Slider")->AddComponent<engine::Slider>();
    std::vector<float> changes;
};

struct SliderStep {
    float set;
    float value;
    bool notifies;
};

TEST_F(SliderTest, ValuesAreClampedAndOnlyChangesNotify) {
    // The rows form one sequence, because the slider keeps its value from row to row and a
    // callback is due only when the clamped value differs from the one before. After 3.0 the value
    // is 1, so 7.0, which also clamps to 1, stays silent. Moving a row changes what its neighbours
    // should expect.
    const SliderStep steps[] = {
        {0.25f, 0.25f, true},
        {0.25f, 0.25f, false},  // the same value again
        {3.0f, 1.0f, true},
        {7.0f, 1.0f, false},  // clamps to where it already is
        {-2.0f, 0.0f, true},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
        {std::numeric_limits<float>::infinity(), 1.0f, true},
        {1.0f, 1.0f, false},
    };
    std::vector<float> expected;
    for (const SliderStep& s : steps) {
        SCOPED_TRACE(s.set);
        slider->setValue(s.set);
        EXPECT_EQ(slider->value(), s.value);
        // Listeners receive the clamped value: setting 3.0 reports 1.0. Comparing the whole
        // history after each step shows a missing or an extra callback at the row that caused it.
        if (s.notifies) expected.push_back(s.value);
        EXPECT_EQ(changes, expected);
    }
}

TEST_F(SliderTest, SetValueWithoutNotifyClampsSilently) {
    slider->minValue = 0.0f;
    slider->maxValue = 100.0f;
    slider->SetValueWithoutNotify(150.0f);
    EXPECT_EQ(slider->value(), 100.0f);
    EXPECT_THAT(changes, IsEmpty());
    // This stays silent only if the quiet call above really moved the slider to 100; otherwise it
    // would count as a change.
    slider->setValue(100.0f);
    EXPECT_THAT(changes, IsEmpty()) << "it is already there";
    slider->setValue(40.0f);
    EXPECT_THAT(changes, ElementsAre(40.0f));
}

TEST_F(SliderTest, TheRangeHoldsWhicheverWayItIsSet) {
    slider->minValue = 2.0f;
    slider->maxValue = 4.0f;
    EXPECT_EQ(slider->value(), 2.0f) << "a value below a later-set range reads as the range's start";
    slider->setValue(3.0f);
    // (3 - 2) / (4 - 2) = 0.5.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    // Unclamped, this would be 2 + 1.5 * (4 - 2) = 5, past the end of the range.
    slider->setNormalizedValue(1.5f);
    EXPECT_EQ(slider->value(), 4.0f);
    // Two entries for the two set calls: changing the range moved the value that is read, but told
    // the listeners nothing.
    EXPECT_THAT(changes, ElementsAre(3.0f, 4.0f));

    slider->maxValue = 3.5f;
    EXPECT_EQ(slider->value(), 3.5f) << "a narrowed range clamps what is read";

    slider->minValue = 1.0f;  // reversed: 1 at the left, 0 at the right
    slider->maxValue = 0.0f;
    // With the ends reversed the fraction still runs from minValue to maxValue: (0.25 - 1) / (0 -
    // 1) = 0.75.
    slider->setValue(0.25f);
    EXPECT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
    // The lower bound is now maxValue, so clamping has to go by the smaller end and not by the
    // field's name.
    slider->setValue(-1.0f);
    EXPECT_EQ(slider->value(), 0.0f);

    // With both ends at 5 the fraction would be 0 / 0, which is NaN in floating point; 0 is
    // expected instead.
    slider->minValue = 5.0f;
    slider->maxValue = 5.0f;
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(slider->normalizedValue(), 0.0f) << "an empty range has no fraction to divide by";
}

TEST_F(SliderTest, ANonInteractableSliderStillTakesValuesFromCode) {
    slider->interactable = false;
    slider->setValue(0.6f);  // the game sets the volume slider from the record at start
    EXPECT_THAT(changes, ElementsAre(0.6f));
}

struct LookupCase {
    const char* name;
    engine::UiElementState state;
    const char* control;  // the name of the selectable found, or "" for none
};

TEST_F(ControlTest, ControlsAreFoundByNameWithWhyTheyCannotBePressed) {
    // The label has a Text but no selectable of its own, so the lookup has to climb to the parent
    // to find the button. "Title" has no selectable above it either, which makes it NotAControl.
    engine::GameObject* label = MakeElement("Label", button->gameObject(), At(0, 0, 300, 100));
    label->AddComponent<engine::Text>();
    MakeElement("Title", panel, At(0, 0, 10, 10))->AddComponent<engine::Text>();
    engine::Button* hidden = MakeButton("Hidden", panel, At(0, 0, 10, 10));
    hidden->gameObject()->SetActive(false);
    engine::Button* locked = MakeButton("Locked", panel, At(0, 0, 10, 10));
    locked->interactable = false;
    engine::GameObject* closedPanel = MakeElement("Closed", screen, At(0, 0, 10, 10));
    MakeButton("InClosed", closedPanel, At(0, 0, 10, 10));
    // InClosed keeps its own active flag; it counts as inactive because of its parent.
    closedPanel->SetActive(false);
    engine.CreateTemplate("OnlyATemplate")->AddComponent<engine::Button>();

    const LookupCase cases[] = {
        {"Button", engine::UiElementState::Ready, "Button"},
        {"Label", engine::UiElementState::Ready, "Button"},  // a tap on the label presses its button
        {"Title", engine::UiElementState::NotAControl, ""},
        {"Hidden", engine::UiElementState::Inactive, "Hidden"},
        {"InClosed", engine::UiElementState::Inactive, "InClosed"},
        {"Locked", engine::UiElementState::NotInteractable, "Locked"},
        {"Nowhere", engine::UiElementState::Missing, ""},
        {"OnlyATemplate", engine::UiElementState::Missing, ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::UiElement found = engine::FindUiElement(engine, c.name);
        EXPECT_EQ(found.state, c.state);
        // An object is reported in every state but Missing, so a NotAControl result has an object
        // and no selectable.
        EXPECT_EQ(found.object != nullptr, c.state != engine::UiElementState::Missing);
        // A null selectable becomes an empty string here, to match the "" in the table.
        EXPECT_EQ(found.selectable ? found.selectable->gameObject()->name() : std::string(), c.control);
    }
}

}  // namespace
}  // namespace uitest
