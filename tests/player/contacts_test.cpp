// The car's contacts: bump or crash on obstacles, continue points, the finish
// and the drive-off, and continuing after a crash. The contacts are handed to
// the car as the physics world hands them over (physics_scenario_test.cpp
// drives the same through the physics world itself).
#include "player/player_scene.h"

namespace zestrun::player_test {
namespace {

// Every test must call Build or BuildRunning before it touches the scene's parts. Build also
// clears the recorded sounds, log lines, events and vibrations, so a looping test can rebuild for
// each row and count from zero again.
class ContactTest : public PlayerScene {
protected:
    // Speed is zeroed before Run so that the rig does not advance and positions stay exact. The
    // music starts by hand, which gives a crash something to silence. The last Frame lets the car
    // see one frame of the running state before a contact comes.
    void BuildRunning() {
        Build();
        state().Speed = 0.0f;
        music().clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"engine", 2.0f});
        music().Play();  // the engine loop
        Run();
        Frame();
    }
    // Calls the handler directly, so a contact arrives at once, without a frame and even when the
    // car's collider is disabled. Ignoring a repeated hit is therefore left to the handler itself.
    void Hit(GameObject& obstacle, Vector3 point = {}) { car().OnCollisionEnter(ContactWith(obstacle, point)); }
    void Enter(GameObject& volume) { car().OnTriggerEnter(*volume.GetComponent<engine::Collider>()); }
    // Places a new rock relative to the car's current position, so it can be called again after a
    // continue has moved the car. The game must be running, or the contact does nothing.
    void Crash() {
        GameObject* rock = Obstacle("Rock", obstacleMaterial, carPosition() + Vector3{0, 0.5f, 2});
        Hit(*rock, carPosition() + Vector3{0.3f, 0.6f, 1.1f});
    }

    // Nothing of a crash happened.
    void ExpectNoCrash() {
        // The counts run from the last Build, so this holds only while no crash has happened in
        // the current scene, not merely since the last contact.
        EXPECT_EQ(Played("crash"), 0);
        EXPECT_EQ(Vibrations(), 0);
        EXPECT_FALSE(state().isGameover);
        EXPECT_TRUE(carCollider().enabled());
        EXPECT_FALSE(blast().activeSelf());
        EXPECT_FALSE(crashMarker().activeSelf());
    }
};

TEST_F(ContactTest, ObstacleInTheCarsColourOnlyBumpsRunningOrNot) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "not running");
        BuildRunning();
        if (!running) Stop();
        GameObject* twin = Obstacle("Twin", playerMaterial, {0, 0.5f, 9});
        Hit(*twin);
        Hit(*twin);
        // The text is the log line the fixture writes for a played sound. Its volume is the
        // source's volume doubled, printed with six decimals: a data volume of 0.8 plays at 0.4
        // and is logged as 0.800000.
        EXPECT_EQ(Logged("playSound(bump, 0.800000)"), 2) << "at every contact, at the record's sound volume";
        // The obstacle material would give a name starting with "Obstacle", so this shows that the
        // twin still wears the car's material after two bumps.
        EXPECT_EQ(twin->GetComponent<engine::MeshRenderer>()->material()->name, "Player (Instance)");
        EXPECT_EQ(state().isGameRunning, running);
        ExpectNoCrash();
    }
}

TEST_F(ContactTest, ObstacleOfAnotherColourCrashesTheRunningCarExactlyOnce) {
    BuildRunning();
    GameObject* rock = Obstacle("Rock", obstacleMaterial, {0, 0.5f, 7});
    GameObject* other = Obstacle("Other", obstacleMaterial, {1, 0.5f, 7});
    const Vector3 point{0.3f, 0.6f, 6.1f};
    // No frame runs between the three hits, so the first must end the run within its own call for
    // the other two to be ignored.
    Hit(*rock, point);
    Hit(*rock, point);   // a second contact of the same step
    Hit(*other, point);  // and another obstacle

    EXPECT_EQ(Logged("playSound(crash, 0.400000)"), 1) << "once, at half the sound volume";
    EXPECT_EQ(Played("bump"), 0);
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_EQ(Events("Level 3 Failed"), 1) << "one game over";
    EXPECT_TRUE(state().isGameover);
    EXPECT_FALSE(state().isGameRunning);
    EXPECT_FALSE(music().isPlaying()) << "the engine loop falls silent";
    EXPECT_TRUE(shake().shaking()) << "the crash shakes the main camera";
    EXPECT_TRUE(blast().activeSelf());
    EXPECT_TRUE(blastParticles().isPlaying());
    EXPECT_TRUE(Near(blast().transform().position(), point, 1e-5f)) << "at the contact point";
    EXPECT_TRUE(crashMarker().activeSelf());
    EXPECT_FALSE(modelAnimator().enabled());
    EXPECT_FALSE(carCollider().enabled()) << "nothing else hits the car";

    // Frames last 0.02 s, so 1.48 s is 74 frames and the next one reaches 1.50 s. The two checks
    // around that frame pin the hiding of the blast to a single frame.
    RunFor(1.48);
    EXPECT_TRUE(blast().activeSelf()) << "shown for 1.5 s";
    Frame();
    EXPECT_FALSE(blast().activeSelf());
    EXPECT_TRUE(crashMarker().activeSelf()) << "the marker stays until a continue";
}

TEST_F(ContactTest, ObstacleOfAnotherColourBeforeOrAfterTheRunDoesNothing) {
    for (const char* when : {"before the run", "after the run"}) {
        SCOPED_TRACE(when);
        Build();
        // The string_view compares the characters; comparing the pointer with the literal would
        // compare addresses.
        if (std::string_view(when) == "after the run") {
            Run();
            Frame();
            Stop();
        }
        Hit(*Obstacle("Rock", obstacleMaterial, {0, 0.5f, 7}));
        EXPECT_EQ(Played("bump"), 0);
        EXPECT_EQ(Events("Level 3 Failed"), 0);
        ExpectNoCrash();
    }
}

TEST_F(ContactTest, ContactsThatAreNotObstaclesOrCannotBeToldApartDoNothing) {
    BuildRunning();
    GameObject* wall = Obstacle("Wall", obstacleMaterial, {3, 0.5f, 7});
    // The wall keeps the collider, renderer and other-coloured material of a real obstacle, so the
    // tag alone makes the difference.
    wall->setTag("Untagged");
    Hit(*wall);
    GameObject* bare = Obstacle("Bare", obstacleMaterial, {-3, 0.5f, 7});
    engine::Destroy(bare->GetComponent<engine::MeshRenderer>());
    // The frame runs before the contact because the warning is expected only once the renderer is
    // gone.
    Frame();
    Hit(*bare);
    EXPECT_EQ(Logged("PLAYER: WARNING: obstacle \"Bare\" has no MeshRenderer"), 1);
    EXPECT_EQ(Played("bump"), 0);
    EXPECT_TRUE(state().isGameRunning);
    ExpectNoCrash();
}

TEST_F(ContactTest, ContinuePointsRecordTheirPositionRunningOrNotAndTheLaterWins) {
    BuildRunning();
    GameObject* first = Volume("Continue1", "Continue", {0, 0, 40});
    // Differs from the first point on all three axes, so the check shows that the whole position
    // is recorded and not just the distance along the road.
    GameObject* second = Volume("Continue2", "Continue", {2, 1, 80});
    Enter(*first);
    EXPECT_EQ(state().ContinuePosition, (Vector3{0, 0, 40}));
    Stop();
    Enter(*second);
    EXPECT_EQ(state().ContinuePosition, (Vector3{2, 1, 80})) << "also while not running; the later one wins";
    EXPECT_EQ(carObject().transform().parent(), &refs.holder->transform()) << "a continue point is not a finish";
}

TEST_F(ContactTest, FinishWhileNotRunningDoesNothing) {
    Build();
    Enter(*FinishVolume({0, 0, 6}));
    EXPECT_EQ(carObject().transform().parent(), &refs.holder->transform());
    EXPECT_EQ(Played("finish"), 0);
    EXPECT_EQ(Events("Level 3 Completed"), 0);
    EXPECT_EQ(body().velocity(), Vector3::zero());
}

TEST_F(ContactTest, FinishDetachesTheCarHandsOverTheLevelAndDrivesOffForFiveSeconds) {
    level = 3;
    BuildRunning();
    const int before = coins();
    refs.holder->transform().setPosition({0, 0, 2});  // the holder is not at the origin: the car keeps its world place
    // Read after the holder has moved. A detach that kept the local position instead of the world
    // position would shift the car by the holder's 2 units and fail the comparison below.
    const Vector3 start = carPosition();
    GameObject* finish = FinishVolume({0, 0, 7});
    Enter(*finish);

    EXPECT_EQ(carObject().transform().parent(), nullptr) << "detached";
    EXPECT_EQ(carPosition(), start);
    EXPECT_EQ(Events("Level 3 Completed"), 1) << "the game controller's routine runs on the car";
    EXPECT_FALSE(state().isGameRunning);
    EXPECT_EQ(Logged("playSound(finish, 0.800000)"), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(finish->transform().GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(body().velocity(), (Vector3{0, 0, 15}));
    EXPECT_EQ(menus().AfterRewardedImage->GetComponent<engine::Animator>()->currentState(), "")
        << "no reward banner on a normal level";

    // 26 frames, just past the 0.5 s delay of the reward. Together with the next 4.4 s this makes
    // 4.92 s, still inside the five seconds of driving off.
    RunFor(0.52);
    EXPECT_EQ(coins(), before + 25) << "the level reward, 0.5 s after the finish";
    RunFor(4.4);
    EXPECT_EQ(body().velocity(), (Vector3{0, 0, 15})) << "set again after every frame";
    // 4.92 s at 15 units per second, times the 0.98 decay factor, is about 72.3 units; the
    // tolerance is 1 unit.
    EXPECT_NEAR(carPosition().z - start.z, 4.92 * 15 * 0.98, 1.0) << "rolling at close to 15 units per second";
    RunFor(0.3);
    // Two decays from 15 give 14.406, so passing takes more than two decays in a row without the
    // velocity being set again. The clock is at about 5.22 s, which leaves some eleven frames for
    // that.
    EXPECT_LT(body().velocity().z, 15.0f * 0.98f * 0.98f) << "after 5 s the run's end decay takes over";
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber"), 4);
}

TEST_F(ContactTest, FinishOfABonusLevelShowsTheCoinsTakenOnTheRun) {
    level = 10;
    BuildRunning();
    menus().BonusCoinCounter->SetActive(true);
    // The banner shows the coins gained since this value, so it must be taken before the three
    // coins below.
    state().previousCoins = coins();  // the counter opened as the run began
    for (int i = 0; i < 3; ++i) Coin({0, 0.5f, 6})->GetComponent<CoinScript>()->OnTriggerEnter(carCollider());
    // The banner is read with no frame in between, so the delayed level reward cannot be part of
    // the 3 it shows.
    Enter(*FinishVolume({0, 0, 7}));
    const engine::Transform& banner = menus().AfterRewardedImage->transform();
    EXPECT_EQ(banner.GetChild(0)->GetChild(1)->gameObject()->GetComponent<engine::Text>()->text, "<sprite name=coin>3");
    EXPECT_EQ(banner.GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, "REWARD");
    EXPECT_EQ(banner.gameObject()->GetComponent<engine::Animator>()->currentState(), "Play");
    EXPECT_EQ(Events("Level 10 Completed"), 1);
}

TEST_F(ContactTest, ContinueWithoutALoadedVideoLeavesTheCarCrashedAndAsksForANewLoad) {
    BuildRunning();
    Crash();
    RunFor(2.0);
    // Set after the wait and directly before the call, so nothing that runs during those frames
    // can change the flag first.
    LivePart<FacebookAds>()->isLoadedSkip = false;  // the network brought no continue video
    car().OnContinue();
    EXPECT_EQ(menus().toast->lblText->text, "Reward Ad not Available!");
    const auto& asked = LivePart<FacebookAds>()->rewardedVideoAdSkipLevel;
    // Stops the test here if no ad was created, since the next line dereferences it.
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->state(), engine::ads::AudienceAd::State::Loading) << "a new load of the continue video";
    EXPECT_FALSE(engine::ads::AdScreen::Showing());
    EXPECT_FALSE(carCollider().enabled());
    EXPECT_TRUE(crashMarker().activeSelf());
}

TEST_F(ContactTest, ContinueResetsTheCarBeforeTheVideoAndTheRewardedRunCanCrashAgain) {
    BuildRunning();
    Enter(*Volume("Continue1", "Continue", {0, 0, 40}));
    Crash();
    RunFor(2.0);  // the game-over screen; the blast is hidden by now
    LivePart<FacebookAds>()->isLoadedSkip = true;
    car().OnContinue();
    EXPECT_EQ(carPosition(), (Vector3{0, 0, -10}));
    EXPECT_FALSE(blastParticles().isEmitting());
    EXPECT_FALSE(crashMarker().activeSelf());
    EXPECT_TRUE(modelAnimator().enabled());
    EXPECT_TRUE(carCollider().enabled());
    EXPECT_FALSE(LivePart<FacebookAds>()->isLoadedSkip) << "the continue video was asked to show";
    Frame();
    EXPECT_EQ(carPosition(), (Vector3{0, 0, -10})) << "still reset while the video plays";

    // Called directly in place of a finished video. The rig then goes to the recorded continue
    // point at z 40, and with a speed of 0 it is still exactly there after the frame.
    game().ContinueGame();  // the reward
    Frame();
    EXPECT_EQ(rigZ(), 40.0f);
    // The car waited at z -10, far behind the rig, and is brought to 1 unit ahead of it: 40 + 1 =
    // 41.
    EXPECT_EQ(carPosition(), (Vector3{0, 0, 41})) << "moved up to the near edge of the window";

    Crash();
    // Counts include the first crash, so 2 means that the second one added exactly one sound; the
    // vibrations and failure events below add up the same way.
    EXPECT_EQ(Played("crash"), 2) << "the second crash is a whole crash";
    EXPECT_EQ(Vibrations(), 2);
    EXPECT_TRUE(blast().activeSelf());
    EXPECT_FALSE(carCollider().enabled());
    EXPECT_EQ(Events("Level 3 Failed"), 2);
}

}  // namespace
}  // namespace zestrun::player_test
