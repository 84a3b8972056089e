// Transform: world and local placement, reparenting, sibling order, and the
// Euler angle conversions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/recorder.h"

namespace coretest {
namespace {

using engine::Quaternion;
using engine::Vector3;
using ::testing::ElementsAre;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // The limit is on the length of the difference, not on each component. A NaN makes the
    // comparison false and so counts as a failure.
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Angle in degrees between two rotations. Worked out from the distance
// between the quaternions (q and -q are the same turn) rather than from their
// dot product, whose rounding alone reads as a few hundredths of a degree.
double DegreesBetween(Quaternion a, Quaternion b) {
    // Widened to double before subtracting, so that the small differences being measured are not
    // rounded again in float.
    const double pa[4] = {a.x, a.y, a.z, a.w};
    const double pb[4] = {b.x, b.y, b.z, b.w};
    // Squared distances from a to b and from a to -b. Since both stand for the same turn, the
    // smaller one is the true gap; without the second sum, equal rotations of opposite sign would
    // read as 360 degrees apart.
    double minus = 0.0;
    double plus = 0.0;
    for (int i = 0; i < 4; ++i) {
        minus += (pa[i] - pb[i]) * (pa[i] - pb[i]);
        plus += (pa[i] + pb[i]) * (pa[i] + pb[i]);
    }
    const double chord = std::sqrt(std::min(minus, plus));  // 2 sin(angle / 4)
    // Both quaternions are taken to be of unit length. Identity against a half turn about y gives
    // both sums as 2, a chord of 1.414, an arcsine of 45 degrees and so 180. The limit of 1 keeps
    // the arcsine defined if an input is longer than unit length.
    return 4.0 * std::asin(std::min(1.0, chord / 2.0)) * 180.0 / 3.14159265358979323846;
}

struct PlacementCase {
    const char* what;
    Vector3 parentPosition;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 childWorld;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class WorldPlacement : public CoreTest, public ::testing::WithParamInterface<PlacementCase> {};

// A child's point is scaled, then turned, then moved. For "moved, turned, scaled", (1, 0, 0)
// doubles to (2, 0, 0), turns to (0, 0, -2) and is moved by (1, 2, 3) to (1, 2, 1). In the last
// case, turning before scaling by (2, 1, 1) would give z = -1 instead of -2.
INSTANTIATE_TEST_SUITE_P(
    Parents, WorldPlacement,
    ::testing::Values(PlacementCase{"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
                      PlacementCase{"moved", {10, 0, -5}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, -2}},
                      PlacementCase{"uneven scale", {0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {1, 1, 1}, {1, 2, 3}},
                      // +90 about y turns +x into -z (left-handed, y up)
                      PlacementCase{"turned about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
                      PlacementCase{"turned about x", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
                      PlacementCase{"moved, turned, scaled", {1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {1, 2, 1}},
                      PlacementCase{
                          "scale applies before the turn", {0, 0, 0}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {0, 0, -2}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_P(WorldPlacement, ComposesParentPlacement) {
    const PlacementCase& c = GetParam();
    engine::Transform& parent = engine.CreateObject("Parent")->transform();
    parent.setLocalPosition(c.parentPosition);
    parent.setLocalEulerAngles(c.parentEuler);
    parent.setLocalScale(c.parentScale);
    engine::Transform& child = engine.CreateObject("Child", &parent)->transform();
    child.setLocalPosition(c.childLocal);

    EXPECT_TRUE(Near(child.position(), c.childWorld)) << c.what;
    // The parent's own point conversion has to agree with the position of a real child, and its
    // inverse has to lead back to the local point.
    EXPECT_TRUE(Near(parent.TransformPoint(c.childLocal), c.childWorld)) << c.what;
    EXPECT_TRUE(Near(parent.InverseTransformPoint(c.childWorld), c.childLocal)) << c.what;

    // Clears the local position first; otherwise the check below would pass even if setting the
    // world position did nothing.
    child.setLocalPosition({});
    child.setPosition(c.childWorld);
    EXPECT_TRUE(Near(child.localPosition(), c.childLocal)) << c.what << ": setting the world position";
}

using TransformTest = CoreTest;

TEST_F(TransformTest, WorldRotationComposesWithTheParent) {
    engine::Transform& parent = engine.CreateObject("Parent")->transform();
    parent.setLocalEulerAngles({0, 90, 0});
    engine::Transform& child = engine.CreateObject("Child", &parent)->transform();
    child.setLocalEulerAngles({0, 90, 0});
    // Two quarter turns about y add up to a half turn, so the child faces backwards.
    EXPECT_TRUE(Near(child.forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(child.eulerAngles(), {0, 180, 0}, 1e-3f));

    // To have no turn in the world under a parent turned by 90, the child needs a local turn of
    // -90, which reads as 270 because angles are reported from 0 up to 360.
    child.setRotation(Quaternion::identity());
    EXPECT_TRUE(Near(child.localEulerAngles(), {0, 270, 0}, 1e-3f));
    EXPECT_TRUE(Near(child.forward(), Vector3::forward()));
}

class ReparentTest : public CoreTest {
protected:
    ReparentTest() {
        a.setLocalPosition({5, 0, 0});
        a.setLocalEulerAngles({0, 45, 0});
        // Scales here are even on all axes on purpose. Under an uneven scale, a turned child can
        // be sheared, which position, rotation and scale alone cannot express, so its world
        // placement could not be kept exactly.
        a.setLocalScale({2, 2, 2});
        b.setLocalPosition({0, 3, 0});
        b.setLocalEulerAngles({30, 0, 10});
        b.setLocalScale({0.5f, 0.5f, 0.5f});
        // The child is attached before its local values are set, so the values below are relative
        // to A.
        child.SetParent(&a, engine::KeepWorld::No);
        child.setLocalPosition({1, 1, 1});
        child.setLocalEulerAngles({0, 10, 0});
    }
    // These members are initialised before the constructor body runs, which is why it can place
    // them, and after the base class that supplies the engine.
    engine::Transform& a = engine.CreateObject("A")->transform();
    engine::Transform& b = engine.CreateObject("B")->transform();
    engine::Transform& child = engine.CreateObject("Child")->transform();
};

TEST_F(ReparentTest, KeepingWorldPlacementKeepsPositionRotationAndScale) {
    // Goes from A to B, to the root and back to A, so both entering and leaving a scaled, turned
    // parent are covered. The cast gives the list a single pointer type; a bare nullptr would stop
    // its type from being deduced.
    for (engine::Transform* to : {&b, static_cast<engine::Transform*>(nullptr), &a}) {
        // Read afresh before each move, so every step is compared with the placement just before
        // it and rounding does not add up over the loop.
        const Vector3 position = child.position();
        const Quaternion rotation = child.rotation();
        const Vector3 scale = child.lossyScale();
        child.SetParent(to);
        EXPECT_EQ(child.parent(), to);
        EXPECT_TRUE(Near(child.position(), position));
        EXPECT_LT(DegreesBetween(child.rotation(), rotation), 0.01);
        EXPECT_TRUE(Near(child.lossyScale(), scale));
    }
    // The loop ends under A, so this is a real move to the root.
    child.SetParent(nullptr);
    EXPECT_TRUE(Near(child.localPosition(), child.position())) << "at the root, local is world";
}

TEST_F(ReparentTest, KeepingLocalPlacementMovesInTheWorld) {
    const Vector3 before = child.position();
    child.SetParent(&b, engine::KeepWorld::No);
    // The local position must be left as it was, not worked out again, so it is compared with ==
    // and without a tolerance.
    EXPECT_EQ(child.localPosition(), (Vector3{1, 1, 1}));
    EXPECT_FALSE(Near(child.position(), before));
}

TEST_F(ReparentTest, ParentingUnderOwnDescendantIsRefused) {
    // The child is already under A, so accepting this would close a loop of parents, and a walk up
    // to the root would never end. A transform as its own parent, tried below, is the shortest
    // such loop.
    a.SetParent(&child);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(child.parent(), &a);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
}

class SiblingTest : public CoreTest {
protected:
    SiblingTest() {
        for (const char* name : {"a", "b", "c"}) engine.CreateObject(name, &parent);
    }
    // Reads the names from the parent's child list, so the tests compare the stored order itself
    // rather than the index each child reports.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const engine::Transform* t : parent.children()) names.push_back(t->gameObject()->name());
        return names;
    }
    // The name must belong to a current child: Find gives null for others, and the result is
    // dereferenced unchecked.
    engine::Transform& Child(const char* name) { return *parent.Find(name); }

    // Though declared last, it exists before the constructor body runs and creates the three
    // children under it.
    engine::Transform& parent = engine.CreateObject("Parent")->transform();
};

TEST_F(SiblingTest, IndexFollowsCreationOrder) {
    EXPECT_THAT(Order(), ElementsAre("a", "b", "c"));
    EXPECT_EQ(Child("c").GetSiblingIndex(), 2);
    EXPECT_EQ(parent.GetChild(1), &Child("b"));
    EXPECT_EQ(parent.GetChild(-1), nullptr);
    EXPECT_EQ(parent.GetChild(3), nullptr);
    EXPECT_EQ(parent.Find("nobody"), nullptr);
    EXPECT_EQ(parent.GetSiblingIndex(), 0) << "a root";
}

TEST_F(SiblingTest, MovesWithinTheSiblings) {
    Child("c").SetAsFirstSibling();
    EXPECT_THAT(Order(), ElementsAre("c", "a", "b"));
    Child("c").SetAsLastSibling();
    EXPECT_THAT(Order(), ElementsAre("a", "b", "c"));
    // The index is the place the child has after the move: taking "a" out leaves b, c, and putting
    // it in at 1 gives b, a, c.
    Child("a").SetSiblingIndex(1);
    EXPECT_THAT(Order(), ElementsAre("b", "a", "c"));
    Child("a").SetSiblingIndex(99);
    EXPECT_THAT(Order(), ElementsAre("b", "c", "a")) << "clamped to the last place";
    Child("a").SetSiblingIndex(-5);
    EXPECT_THAT(Order(), ElementsAre("a", "b", "c")) << "clamped to the first place";
    parent.SetSiblingIndex(3);  // a root has no siblings: nothing to do
    EXPECT_EQ(parent.GetSiblingIndex(), 0);
}

TEST_F(SiblingTest, ReparentedChildComesLastAndDestroyedChildLeavesNoGap) {
    // Kept as a reference because Child looks only under the parent and could not find "a" once it
    // has been moved to the root.
    engine::Transform& a = Child("a");
    a.SetParent(nullptr);
    a.SetParent(&parent);
    EXPECT_THAT(Order(), ElementsAre("b", "c", "a"));
    engine::Destroy(Child("c").gameObject());
    // Destroy only marks the object; a frame has to run before it leaves the list.
    Frames(1);
    EXPECT_THAT(Order(), ElementsAre("b", "a"));
    EXPECT_EQ(a.GetSiblingIndex(), 1);
}

struct EulerCase {
    Vector3 in;
    bool unique;   // whether `back` is the only answer (else only the rotation is compared)
    Vector3 back;  // expected eulerAngles, each in [0, 360)
};

void PrintTo(const EulerCase& c, std::ostream* os) { *os << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")"; }

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Turns beyond a full circle fold back: 400 becomes 40 and -720 becomes 0. An x of 135 is out of
// the range given back, so it becomes 180 - 135 = 45 with half a turn added to y and z: 20 to 200,
// 10 to 190. At x = 90, y and z turn about the same axis, so {90, 30, 40} has many equal answers
// and only its rotation is compared.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, true, {0, 0, 0}}, EulerCase{{10, 20, 30}, true, {10, 20, 30}},
                      EulerCase{{-10, -20, -30}, true, {350, 340, 330}}, EulerCase{{45, 400, -720}, true, {45, 40, 0}},
                      EulerCase{{0, 180, 0}, true, {0, 180, 0}}, EulerCase{{80, 200, 300}, true, {80, 200, 300}},
                      EulerCase{{89.5f, 30, 40}, true, {89.5f, 30, 40}},  // close to looking straight down
                      EulerCase{{-89.5f, 30, 40}, true, {270.5f, 30, 40}},
                      EulerCase{{89.9f, 120, 250}, true, {89.9f, 120, 250}},
                      EulerCase{{90, 30, 0}, true, {90, 30, 0}},  // straight down: z folds into y
                      EulerCase{{270, 30, 0}, true, {270, 30, 0}}, EulerCase{{90, 30, 40}, false, {}},
                      EulerCase{{135, 20, 10}, true, {45, 200, 190}}),  // the same turn, x back in range
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Gap the short way round the circle: 359.99 and 0.01 differ by 359.98, which becomes 0.02. The
// remainder first removes whole turns, so inputs beyond 360 work too.
float AngleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST_P(EulerRoundTrip, EulerAnglesGiveBackTheSameRotation) {
    const EulerCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 back = q.eulerAngles();
    for (const float angle : {back.x, back.y, back.z}) {
        EXPECT_GE(angle, 0.0f);
        // Strictly below 360. The edge is real in float: adding 360 to a tiny negative angle such
        // as -0.000001 rounds to exactly 360.
        EXPECT_LT(angle, 360.0f);
    }
    // Compares the turns and not the angles, so it also holds where several sets of angles
    // describe the same rotation.
    EXPECT_LT(DegreesBetween(Quaternion::Euler(back), q), 0.05)
        << "(" << back.x << ", " << back.y << ", " << back.z << ")";
    // The rotation check alone would accept another set of angles for the same turn, such as {135,
    // 20, 10} for {45, 200, 190}; this pins down which one is given back.
    if (c.unique) {
        EXPECT_LT(AngleGap(back.x, c.back.x), 0.01f) << back.x;
        EXPECT_LT(AngleGap(back.y, c.back.y), 0.01f) << back.y;
        EXPECT_LT(AngleGap(back.z, c.back.z), 0.01f) << back.z;
    }
}

// The pose version: whatever may move a transform in the world gives it and
// everything below it a new version; reading, and changes elsewhere, do not.
TEST_F(CoreTest, ThePoseVersionChangesWithEveryMoveOfItOrAParent) {
    // A chain of three with the version read at its far end, so a change has to reach the
    // grandchild through up to two levels. Other starts outside the chain and later becomes the
    // child's new parent.
    engine::GameObject* root = engine.CreateObject("Root");
    engine::GameObject* child = engine.CreateObject("Child", &root->transform());
    engine::GameObject* grandchild = engine.CreateObject("Grandchild", &child->transform());
    engine::GameObject* other = engine.CreateObject("Other");
    struct Case {
        const char* what;
        bool moves;  // the grandchild's placement may have changed
        std::function<void()> change;
    };
    engine::Transform& r = root->transform();
    engine::Transform& c1 = child->transform();
    engine::Transform& g = grandchild->transform();
    const Vector3 x1{1, 0, 0}, turn{0, 30, 0}, twice{2, 2, 2}, up{0, 1, 0}, ahead{0, 0, 5}, x3{3, 0, 0};
    const Quaternion roll = Quaternion::Euler({0, 0, 10});
    // The order matters, since each case acts on what the earlier ones left behind. Moving Root no
    // longer affects the grandchild in the later case only because the child has been moved under
    // Other before it.
    const Case cases[] = {
        {"the root's local position", true, [&] { r.setLocalPosition(x1); }},
        {"the child's local rotation", true, [&] { c1.setLocalEulerAngles(turn); }},
        {"the root's scale", true, [&] { r.setLocalScale(twice); }},
        {"its own world position", true, [&] { g.setPosition(up); }},
        {"its own world rotation", true, [&] { g.setRotation(roll); }},
        {"the child moved under another parent", true, [&] { c1.SetParent(&other->transform()); }},
        {"the new parent's position", true, [&] { other->transform().setLocalPosition(ahead); }},
        {"the old parent's position", false, [&] { r.setLocalPosition(x3); }},
        {"world values read", false, [&] { (void)g.position(), (void)c1.lossyScale(); }},
        {"the sibling order", false, [&] { c1.SetAsFirstSibling(); }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so changes made by earlier cases do not count. Only a
        // difference is tested, not whether the number grew or by how much.
        const std::uint64_t before = grandchild->transform().poseVersion();
        c.change();
        EXPECT_EQ(grandchild->transform().poseVersion() != before, c.moves) << c.what;
    }
}

}  // namespace
}  // namespace coretest
