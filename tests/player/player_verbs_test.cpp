// The console reads the car's, the rig's and the shake's fields by name.
#include "game/player/player_verbs.h"

#include <nlohmann/json.hpp>

#include "engine/system/console.h"
#include "player/player_scene.h"

namespace zestrun::player_test {
namespace {

// Queries go through the console's text interface: Get executes a get command, turns the reply
// into one line and parses that as JSON. The verbs are registered before any scene is built, so
// one registration first has to answer with ok false and later has to find the objects of the
// built scene.
class PlayerVerbsTest : public PlayerScene {
protected:
    nlohmann::json Get(const std::string& field) {
        return nlohmann::json::parse(console_.Execute("get " + field).ToLine());
    }
    engine::Console console_{engine::Console::Host{
        .runFrame = [this] { Frame(); },
        .gameTime = [this] { return Now(); },
        .realTime = [this] { return Now(); },
    }};
};

TEST_F(PlayerVerbsTest, FieldsReadTheLiveCarRigAndShake) {
    AddPlayerVerbs(console_);
    EXPECT_FALSE(Get("PlayerControl.thrust")["ok"].get<bool>()) << "no scene, no car";

    Build();
    car().thrust = 1.5f;
    Run();
    Frames(10);
    // Started last, with no frame run after it, so the intensity read below is still the starting
    // 0.3 and has not begun to fade.
    shake().Shake();
    EXPECT_EQ(Get("PlayerControl.thrust")["value"], 1.5);
    EXPECT_EQ(Get("PlayerControl.MyMaterialName")["value"], "Player (Instance)");
    EXPECT_EQ(Get("PlayerControl.objPlane")["value"], nlohmann::json::parse("[0.0, 0.0, 0.0, 0.0]"));
    EXPECT_EQ(Get("PlayerControl.MinZ")["value"].get<float>(), car().MinZ);
    EXPECT_EQ(Get("CamController.CamSpeed")["value"].get<float>(), rig().camSpeed());
    EXPECT_EQ(Get("CamController.drag")["value"], 1.0);
    EXPECT_EQ(Get("ObjectShake.isShakeing")["value"], true);
    // 0.3f has no exact binary form, so the JSON number goes back to float before comparing; 1.5
    // and 1.0 are exact and need no conversion.
    EXPECT_EQ(Get("ObjectShake.temp_shake_intensity")["value"].get<float>(), 0.3f);
    EXPECT_EQ(Get("ObjectShake.originPosition")["value"].size(), 3u);
    EXPECT_EQ(Get("ObjectShake.originRotation")["value"].size(), 4u);
}

}  // namespace
}  // namespace zestrun::player_test
