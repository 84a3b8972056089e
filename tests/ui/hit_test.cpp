// Hit testing: which graphic and which control a finger at a screen point
// reaches, through sibling order, canvas order, activation, group opacity and
// labels laid over buttons.
#include <gtest/gtest.h>

#include "tests/ui/ui_test.h"

namespace uitest {
namespace {

class HitTest : public UiTest {
protected:
    engine::Canvas* canvas = MakeCanvas();
    // Initialised from the canvas, so it has to be declared after it.
    engine::GameObject* root = canvas->gameObject();
};

TEST_F(HitTest, LaterSiblingsAndTheirChildrenAreOnTop) {
    // A (0..400) has a child A1 reaching to 600; B (300..700) comes after A.
    engine::Image* a = MakeImage("A", root, At(0, 0, 400, 400));
    // Child positions count from the parent's corner. A1 covers 200..600 on both axes and so
    // sticks out of A, which ends at 400.
    MakeImage("A1", a->gameObject(), At(200, 200, 400, 400));
    engine::Image* b = MakeImage("B", root, At(300, 300, 400, 400));

    EXPECT_EQ(HitName(100, 100), "A");
    EXPECT_EQ(HitName(250, 250), "A1") << "a child is drawn over its parent";
    // The point lies in all three images: A (0..400), A1 (200..600) and B (300..700).
    EXPECT_EQ(HitName(350, 350), "B") << "a later sibling is drawn over an earlier one and its children";
    EXPECT_EQ(HitName(650, 650), "B");
    EXPECT_EQ(HitName(900, 900), "");

    // B now comes before A among the siblings, so A and its child are both drawn over it.
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(HitName(350, 350), "A1") << "the sibling index decides, not creation order";
}

TEST_F(HitTest, AHigherSortingOrderWinsWhateverTheCreationOrder) {
    // Created before "Later" but with a higher order, so creation order and sorting order disagree
    // about which is on top.
    engine::Canvas* top = MakeCanvas("Top", 5);
    MakeImage("OnTop", top->gameObject(), At(0, 0, 500, 500));
    engine::Canvas* later = MakeCanvas("Later", 0);
    MakeImage("Later", later->gameObject(), At(0, 0, 500, 500));
    MakeImage("First", root, At(0, 0, 800, 800));

    EXPECT_EQ(HitName(100, 100), "OnTop");
    // The point is outside both 500-wide images and inside the 800-wide one on the first canvas.
    EXPECT_EQ(HitName(600, 600), "First") << "a canvas is hit only where its graphics are";
    top->sortingOrder = -1;
    EXPECT_EQ(HitName(100, 100), "Later") << "at equal order the canvas made later is on top";
    top->gameObject()->SetActive(false);
    later->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(100, 100), "First") << "an inactive canvas takes no hits";
}

TEST_F(HitTest, InactiveObjectsAndNonTargetsAreSkipped) {
    MakeImage("Below", root, At(0, 0, 500, 500));
    engine::GameObject* panel = MakeElement("Panel", root, At(0, 0, 500, 500));
    engine::Image* over = MakeImage("Over", panel, At(0, 0, 500, 500));
    ASSERT_EQ(HitName(100, 100), "Over");

    // Each switch is turned back on before the next is tried, so each "Below" has a single cause.
    over->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(100, 100), "Below");
    over->gameObject()->SetActive(true);
    panel->SetActive(false);
    EXPECT_EQ(HitName(100, 100), "Below") << "an inactive parent hides its children from hits";
    panel->SetActive(true);
    over->raycastTarget = false;
    EXPECT_EQ(HitName(100, 100), "Below");
    over->raycastTarget = true;
    // The image's own colour plays no part in hits, unlike the opacity of a CanvasGroup, which
    // lets hits through at 0.
    over->color.a = 0.0f;
    EXPECT_EQ(HitName(100, 100), "Over") << "a transparent image is still an invisible hit area";
    // The hit is asked for straight after Destroy, so the object has to drop out at once.
    engine.Destroy(over->gameObject());
    EXPECT_EQ(HitName(100, 100), "Below") << "an object being destroyed takes no more hits";
}

struct GroupCase {
    const char* what;
    float popupAlpha;
    float parentAlpha;
    bool blocksRaycasts;
    const char* hit;
};

// A popup (with a group) inside a layer (with a group) lies over a button.
TEST_F(HitTest, FadedOrNonBlockingGroupsLetHitsThrough) {
    // The opacities of the two groups multiply, and hits pass through only when the result is 0:
    // 0.5 * 0.5 = 0.25 still catches the tap, as does 0.01, while 1 * 0 does not.
    const GroupCase cases[] = {
        {"open popup", 1, 1, true, "PopupButton"},
        {"faded out", 0, 1, true, "Behind"},
        {"almost faded out still catches taps", 0.01f, 1, true, "PopupButton"},
        {"its parent faded out", 1, 0, true, "Behind"},
        {"a negative opacity counts as 0", -0.5f, 1, true, "Behind"},
        {"half of half", 0.5f, 0.5f, true, "PopupButton"},
        {"not blocking", 1, 1, false, "Behind"},
    };
    MakeButton("Behind", root, At(0, 0, 1080, 1920));
    engine::GameObject* layer = MakeElement("Layer", root, At(0, 0, 1080, 1920));
    auto* layerGroup = layer->AddComponent<engine::CanvasGroup>();
    engine::Image* popup = MakeImage("Popup", layer, At(100, 100, 800, 800));
    auto* popupGroup = popup->gameObject()->AddComponent<engine::CanvasGroup>();
    // The offset counts from the popup's corner at 100, so the button covers 200..400 by 200..300
    // and the point (250, 250) below falls inside it.
    MakeButton("PopupButton", popup->gameObject(), At(100, 100, 200, 100));

    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All the values a row varies are set in each round, so nothing carries over from the row
        // before.
        popupGroup->alpha = c.popupAlpha;
        layerGroup->alpha = c.parentAlpha;
        popupGroup->blocksRaycasts = c.blocksRaycasts;
        const engine::UiHit hit = HitAt(250, 250);
        // "Behind" fills the whole canvas, so each row must find some control; a null would
        // otherwise be dereferenced on the next line.
        ASSERT_NE(hit.selectable, nullptr);
        EXPECT_EQ(hit.selectable->gameObject()->name(), c.hit);
    }
}

TEST_F(HitTest, ACanvasInsideAnotherIsDrawnByItsOwnSortingOrder) {
    MakeImage("Cover", root, At(0, 0, 500, 500));
    engine::Canvas* inner = MakeCanvas("Inner", -1);
    // As a child added after Cover, the inner canvas would win by sibling order. Its sorting order
    // of -1 has to overrule that.
    inner->gameObject()->transform().SetParent(&root->transform());
    MakeImage("InInner", inner->gameObject(), At(0, 0, 500, 500));
    EXPECT_EQ(HitName(100, 100), "Cover") << "the inner canvas is below, although it comes later among the children";
    inner->sortingOrder = 1;
    EXPECT_EQ(HitName(100, 100), "InInner");
}

struct AlphaCase {
    const char* what;
    float parent;
    float own;
    float second;  // a second group on the same object
    float expected;
};

TEST_F(HitTest, EffectiveAlphaMultipliesTheGroupsAtAndAboveAnObject) {
    // Each group's alpha is limited to 0..1 before it is multiplied in. For the overshooting row
    // that gives 1 * 0.5 = 0.5, where the raw numbers would give 0.6.
    const AlphaCase cases[] = {
        {"all open", 1, 1, 1, 1},
        {"fading in", 0.5f, 0.5f, 1, 0.25f},
        {"two groups on one object", 1, 0.5f, 0.5f, 0.25f},
        {"an overshooting animation does not brighten", 1.2f, 0.5f, 1, 0.5f},
        {"below 0 counts as 0", 1, -0.2f, 1, 0},
    };
    engine::GameObject* parent = MakeElement("Parent", root, At(0, 0, 10, 10));
    engine::GameObject* object = MakeElement("Object", parent, At(0, 0, 10, 10));
    engine::GameObject* child = MakeElement("Child", object, At(0, 0, 10, 10));
    auto* parentGroup = parent->AddComponent<engine::CanvasGroup>();
    auto* ownGroup = object->AddComponent<engine::CanvasGroup>();
    // An object can carry more than one group, and both count: 1 * 0.5 * 0.5 = 0.25.
    auto* secondGroup = object->AddComponent<engine::CanvasGroup>();
    child->AddComponent<engine::CanvasGroup>()->alpha = 0.1f;  // below the object: no part of its opacity
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.what);
        parentGroup->alpha = c.parent;
        ownGroup->alpha = c.own;
        secondGroup->alpha = c.second;
        EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(*object), c.expected);
    }
    // With no group to multiply, the result stays at 1, fully opaque.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(*root), 1.0f) << "no group at all";
}

TEST_F(HitTest, AGroupAboveTheCanvasCountsToo) {
    engine::GameObject* holder = engine.CreateObject("Holder");
    auto* group = holder->AddComponent<engine::CanvasGroup>();
    engine::Canvas* popups = MakeCanvas("Popups", 1);
    // The group now sits above the canvas itself, so the search for groups must not stop at the
    // canvas.
    popups->gameObject()->transform().SetParent(&holder->transform());
    MakeImage("Popup", popups->gameObject(), At(0, 0, 500, 500));
    MakeImage("Below", root, At(0, 0, 500, 500));

    EXPECT_EQ(HitName(100, 100), "Popup");
    group->alpha = 0.0f;
    EXPECT_EQ(HitName(100, 100), "Below");
}

TEST_F(HitTest, ANonInteractableButtonStillTakesTheHitButIgnoresPresses) {
    int clicks = 0;
    MakeButton("Behind", root, At(0, 0, 1080, 1920));
    engine::Button* button = MakeButton("Replay", root, At(100, 100, 300, 150));
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = false;

    // The hit test does not ask whether the control is interactable; that is left to Press().
    // Skipping the button here would send the tap to "Behind", which covers the same point.
    const engine::UiHit hit = HitAt(200, 150);
    EXPECT_EQ(hit.selectable, button) << "the tap is swallowed by the button, not passed to what is behind";
    EXPECT_FALSE(hit.selectable->IsInteractable());
    button->Press();
    EXPECT_EQ(clicks, 0);

    // The same listener now counts one click, so the 0 above came from the flag and not from a
    // missing connection.
    button->interactable = true;
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, ALabelOverAButtonLeavesTheTapToTheButton) {
    engine::Button* button = MakeButton("Play", root, At(100, 100, 400, 200));
    engine::GameObject* labelObject = MakeElement("Label", button->gameObject(), At(0, 0, 400, 200));
    auto* label = labelObject->AddComponent<engine::Text>();
    label->text = "Play";

    engine::UiHit hit = HitAt(300, 200);
    // The label covers the whole button and is drawn over it, but a Text is not a raycast target
    // unless it is made one, so the hit falls to the button's image.
    EXPECT_EQ(hit.graphic, button->GetComponent<engine::Image>());
    EXPECT_EQ(hit.selectable, button);

    // A label made a target takes the hit itself, and the press still reaches its button.
    label->raycastTarget = true;
    hit = HitAt(300, 200);
    EXPECT_EQ(hit.graphic, label);
    // The label has no selectable of its own; the search climbs from the graphic that was hit to
    // its parent.
    EXPECT_EQ(hit.selectable, button);
}

TEST_F(HitTest, TheControlIsTheNearestSelectableAtOrAboveTheGraphic) {
    engine::Button* outer = MakeButton("Outer", root, At(0, 0, 1000, 1000));
    // This object has a slider but no graphic. It can't be hit itself and is reached through its
    // child, the handle.
    engine::GameObject* plain = engine.CreateObject("Plain", &outer->transform());
    engine::Slider* slider = plain->AddComponent<engine::Slider>();
    engine::Image* handle = MakeImage("Handle", plain, At(100, 100, 50, 50));
    MakeImage("Decoration", root, At(900, 900, 50, 50));

    // Climbing from the handle meets the slider on "Plain" first and stops there, before it gets
    // to "Outer".
    EXPECT_EQ(HitAt(120, 120).selectable, slider);
    EXPECT_EQ(HitAt(120, 120).graphic, handle);
    EXPECT_EQ(HitAt(500, 500).selectable, outer);
    // The decoration lies over "Outer" on the screen but is its sibling, not its child. The search
    // follows parents and not what is drawn beneath, so it finds no control.
    const engine::UiHit decoration = HitAt(920, 920);
    EXPECT_NE(decoration.graphic, nullptr) << "a plain image blocks the tap";
    EXPECT_EQ(decoration.selectable, nullptr);
}

TEST_F(HitTest, HitsFollowTheScaledRect) {
    MakeImage("Below", root, At(0, 0, 1080, 1920));
    // Anchored at the centre of the 1080 by 1920 canvas, (540, 960), the popup covers 140..940 by
    // 560..1360.
    engine::Image* popup = MakeImage("Popup", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800}});
    ASSERT_EQ(HitName(200, 600), "Popup");

    popup->transform().setLocalScale({0.5f, 0.5f, 1});  // now 340..740 by 760..1160
    EXPECT_EQ(HitName(200, 600), "Below");
    // Ten units inside the corner of the scaled rect, which shows that the popup shrinks towards
    // its centre.
    EXPECT_EQ(HitName(350, 770), "Popup");

    popup->transform().setLocalScale({0, 0, 1});  // a popup about to zoom in
    // The rect has shrunk to exactly this point. Since edges count as inside, a plain bounds check
    // would accept it, so an empty rect has to be ruled out separately.
    EXPECT_EQ(HitName(540, 960), "Below") << "a rect with no area catches nothing, not even at its pivot";
}

TEST_F(HitTest, TapsAtTheEdgeOfTwoButtonsGoToTheOneOnTop) {
    MakeImage("Left", root, At(0, 0, 100, 100));
    MakeImage("Right", root, At(100, 0, 100, 100));
    // x = 100 is the right edge of "Left" and the left edge of "Right". Both contain the point,
    // and the later sibling wins.
    EXPECT_EQ(HitName(100, 50), "Right");
    EXPECT_EQ(HitName(99.9f, 50), "Left");
    // The bottom right corner of "Right" itself; the next check, 0.1 further out, hits nothing.
    EXPECT_EQ(HitName(200, 100), "Right") << "edges belong to the rect";
    EXPECT_EQ(HitName(200.1f, 50), "");
}

}  // namespace
}  // namespace uitest
