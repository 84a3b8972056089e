// Obstacles and coins: what a hit does to an obstacle, its removal once it
// leaves the camera's volume, and a coin going into the wallet.
#include "engine/anim/clips.h"
#include "player/player_scene.h"

namespace zestrun::player_test {
namespace {

// Drives the obstacle and coin scripts by calling their collision and trigger callbacks directly,
// so a test chooses exactly what touches what and does not depend on the physics step to bring
// objects together. Effects such as gravity, a stopped animation or a higher coin count are
// checked right after the call. Removal takes effect only at the end of a frame, so those tests
// run Frame() before looking at their handles.
class RoadObjectsTest : public PlayerScene {
protected:
    // An animated group of obstacles, as a road block may hold one.
    GameObject* Group(const std::string& name, bool animated) {
        GameObject* group = engine().CreateObject(name);
        if (animated) {
            auto c = std::make_shared<engine::AnimatorController>();
            c->states.push_back(engine::Looping(
                engine::Move("Sway", "", engine::AnimProperty::LocalPosition, {-2, 0, 30}, {2, 0, 30}, 1.0f)));
            c->defaultState = "Sway";
            // Only an animated group gets an Animator, so a plain one stands for a parent that has
            // no animation to stop.
            group->AddComponent<engine::Animator>()->controller = c;
        }
        return group;
    }
    static void HitBy(GameObject& obstacle, GameObject& other) {
        obstacle.GetComponent<ObstacleScript>()->OnCollisionEnter(ContactWith(other));
    }
    static bool Falls(GameObject& obstacle) { return obstacle.GetComponent<engine::RigidBody>()->useGravity(); }
    // Call this only for a group made with animated set to true, because the Animator is used
    // without a check.
    static bool Sways(GameObject& group) { return group.GetComponent<engine::Animator>()->enabled(); }
};

TEST_F(RoadObjectsTest, HitByTheCarOrAnotherObstacleAnObstacleFallsAndItsGroupStops) {
    struct Row {
        const char* tag;  // of what hits it
        bool reacts;
    };
    for (const Row& row : {Row{"Player", true}, Row{"Obstacle", true}, Row{"Untagged", false}, Row{"Finish", false}}) {
        SCOPED_TRACE(row.tag);
        // The scene is built anew for each row, so gravity or a stopped animation left by one tag
        // cannot decide the result of the next.
        Build();
        GameObject* group = Group("Group", true);
        GameObject* hit = Obstacle("Hit", obstacleMaterial, {0, 0.5f, 30}, group);
        GameObject* sibling = Obstacle("Sibling", obstacleMaterial, {2, 0.5f, 30}, group);
        Frame();
        GameObject* other = engine().CreateObject("Other");
        other->setTag(row.tag);
        HitBy(*hit, *other);
        EXPECT_EQ(Falls(*hit), row.reacts);
        // The expectation is inverted: a hit that counts, such as one by Player, must leave the
        // Animator disabled, while Untagged must leave it running.
        EXPECT_EQ(Sways(*group), !row.reacts);
        EXPECT_FALSE(Falls(*sibling)) << "only the obstacle that was hit gets gravity";
    }
}

TEST_F(RoadObjectsTest, ObstacleWithoutAnAnimatedParentOnlyGetsGravity) {
    Build();
    GameObject* block = Group("RoadBlock", false);
    GameObject* hit = Obstacle("Hit", obstacleMaterial, {0, 0.5f, 30}, block);
    GameObject* grandparentAnimated = Group("Moving", true);
    GameObject* inner = Group("Inner", false);
    // Makes the chain Moving, Inner, Deep. The direct parent of Deep has no Animator but its
    // grandparent has one, so a search further up the hierarchy would wrongly stop Moving.
    inner->transform().SetParent(&grandparentAnimated->transform());
    GameObject* deep = Obstacle("Deep", obstacleMaterial, {0, 0.5f, 32}, inner);
    Frame();
    HitBy(*hit, carObject());
    HitBy(*deep, carObject());
    EXPECT_TRUE(Falls(*hit));
    EXPECT_TRUE(Falls(*deep));
    EXPECT_TRUE(Sways(*grandparentAnimated)) << "only the direct parent's animation stops";
}

TEST_F(RoadObjectsTest, ObstacleIsRemovedWhenItLeavesTheCamerasVolumeOnly) {
    Build();
    GameObject* passed = Obstacle("Passed", obstacleMaterial, {0, 0.5f, 10});
    GameObject* kept = Obstacle("Kept", obstacleMaterial, {0, 0.5f, 12});
    // The handles turn false once their object is gone, which a raw pointer cannot show, so the
    // checks after the frame use them instead of passed and kept.
    engine::Handle<GameObject> passedHandle(passed);
    engine::Handle<GameObject> keptHandle(kept);
    GameObject* checkpoint = Volume("Continue1", "Continue", {0, 0, 12});
    passed->GetComponent<ObstacleScript>()->OnTriggerExit(*refs.cameraVolume->GetComponent<engine::Collider>());
    // The same callback with a different collider: which volume was left decides the removal, not
    // the mere fact of leaving one.
    kept->GetComponent<ObstacleScript>()->OnTriggerExit(*checkpoint->GetComponent<engine::Collider>());
    EXPECT_TRUE(passedHandle) << "removed at the end of the frame";
    Frame();
    EXPECT_FALSE(passedHandle);
    EXPECT_TRUE(keptHandle) << "leaving any other volume keeps it";
}

TEST_F(RoadObjectsTest, CoinGoesIntoTheWalletOnceWhenTheCarDrivesThroughRunningOrNot) {
    Build();  // not running: coins count all the same
    menus().BonusCoinCounter->SetActive(true);
    const int before = coins();
    GameObject* coin = Coin({0, 0.5f, 8});
    engine::Handle<GameObject> handle(coin);
    auto* script = coin->GetComponent<CoinScript>();
    // Both calls come before Frame(), while the coin still exists, so the script itself has to
    // ignore the second one. With 5 coins before, the wallet must read 6, not 7.
    script->OnTriggerEnter(carCollider());
    script->OnTriggerEnter(carCollider());  // a second collider of the car in the same step
    EXPECT_EQ(coins(), before + 1);
    const std::string text = "<sprite name=coin>" + std::to_string(before + 1);
    EXPECT_EQ(menus().HomeCoinsText->text, text);
    // The bonus counter shows its number in the Text of its first child, so reordering its
    // children would break this lookup.
    EXPECT_EQ(menus().BonusCoinCounter->transform().GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, text);
    EXPECT_NE(engine::Prefs::GetString("PlayerData").find("\"Coins\":" + std::to_string(before + 1)), std::string::npos)
        << "the record is saved at once";
    // The count of 1 also proves that the second trigger played no sound.
    EXPECT_EQ(Logged("playSound(coin, 0.800000)"), 1);
    Frame();
    EXPECT_FALSE(handle) << "the coin is gone";
}

TEST_F(RoadObjectsTest, CoinIgnoresEverythingButTheCar) {
    Build();
    const int before = coins();
    GameObject* coin = Coin({0, 0.5f, 8});
    GameObject* rock = Obstacle("Rock", obstacleMaterial, {0, 0.5f, 8});
    // The rock stands at the coin's own position, so only what the collider belongs to can make
    // the coin refuse it.
    coin->GetComponent<CoinScript>()->OnTriggerEnter(*rock->GetComponent<engine::Collider>());
    // Gives a wrongly requested removal or a late payment a whole frame to show before the checks.
    Frame();
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(Played("coin"), 0);
    EXPECT_FALSE(coin->destroyRequested());
}

}  // namespace
}  // namespace zestrun::player_test
