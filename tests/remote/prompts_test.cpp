// The update and news prompts in the game: which values show which prompt,
// what the controls do, what stays on top, and that a fetch or a download
// that goes wrong shows nothing.
#include "app/game_identity.h"
#include "engine/render/picture.h"
#include "engine/system/input.h"
#include "engine/ui/graphic.h"
#include "game/remote/update_game_manager.h"
#include "remote/remote_game.h"

namespace zestrun::remote_test {
namespace {

// Its scheme is market, neither http nor https. Tests that tap the update button compare Opened()
// with this exact text, so a link of this kind has to stay openable.
constexpr const char* kStoreLink = "market://details?id=com.zestrun.game";

// Plays the game through one run per row and compares the prompt that the `remote` answer names
// with the dialog objects really on screen, so a right answer over a wrong screen fails too. The
// first row launches the game and the later ones restart it.
TEST_F(RemoteGame, TheVersionsDecideWhichPromptShows) {
    struct Case {
        const char* what;
        Json values;
        const char* prompt;
    };
    const int v = kVersion;
    // The values are offsets from the running version, so the table holds for any build: with
    // version 5, "above both" serves 4 and 4 and shows nothing, while a latest of 6 gives the
    // optional prompt. Equal counts as up to date. The row with both values at v + 1 meets both
    // conditions, and the minimum wins.
    const Case cases[] = {
        {"equal to the minimum and the latest", {{"Minimum_Version", v}, {"Letest_Version", v}}, "none"},
        {"above both", {{"Minimum_Version", v - 1}, {"Letest_Version", v - 1}}, "none"},
        {"no values at all", Json::object(), "none"},
        {"below the latest", {{"Minimum_Version", v}, {"Letest_Version", v + 1}}, "optional"},
        {"below the latest, no minimum", {{"Letest_Version", v + 1}}, "optional"},
        {"below the minimum", {{"Minimum_Version", v + 1}, {"Letest_Version", v + 1}}, "forced"},
        {"below the minimum, no latest", {{"Minimum_Version", v + 1}}, "forced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document has to be in place before NextRun, because the launch or restart in there
        // is what fetches it.
        ServeConfig(c.values);
        const Json remote = NextRun();
        EXPECT_EQ(remote["status"], "success");
        EXPECT_EQ(remote["origin"], "remote");
        EXPECT_EQ(remote["prompt"], c.prompt);
        const std::string prompt = c.prompt;
        EXPECT_EQ(Active("_updateDialog"), prompt != "none");
        EXPECT_FALSE(Active("_newsDialog"));
        // Both prompts use the same dialog and differ in the text and in whether the close button
        // is active. No row serves a message, so these are the built-in defaults, compared to the
        // letter with their spelling.
        if (prompt == "forced") {
            EXPECT_EQ(Text("_updateText"), "Update Game to move Ahaed");
            EXPECT_FALSE(Active("_updateCloseBtn"));
        } else if (prompt == "optional") {
            EXPECT_EQ(Text("_updateText"), "New Update is Avalible with more fetures");
            EXPECT_TRUE(Active("_updateCloseBtn"));
        }
    }
}

// Follows one forced prompt through a refused close, two taps on its button and a reload of the
// scene, and expects it to be still up at the end with a single fetch made.
TEST_F(RemoteGame, TheForcedPromptHasNoWayOutAndStaysOnTopOfEveryLoad) {
    ServeConfig({{"Minimum_Version", kVersion + 1},
                 {"Update_Need_Msg", "Update to keep playing"},
                 {"Letest_Android_URL", kStoreLink}});
    NextRun();
    ASSERT_EQ(Prompt(), "forced");
    EXPECT_EQ(Text("_updateText"), "Update to keep playing");
    // The two refusals differ on purpose: the close button is switched off, while Play is still
    // there but lies under the prompt.
    EXPECT_NE(Error("tap _updateCloseBtn").find("inactive"), std::string::npos);
    EXPECT_NE(Error("tap Play").find("covered"), std::string::npos) << "the prompt takes every tap";

    Do("tap _updateActionBtn");
    EXPECT_EQ(Opened(), std::vector<std::string>{kStoreLink});
    EXPECT_TRUE(Active("_updateDialog")) << "updating leaves the prompt up";
    // Reading Opened() has to empty the list, or this second tap would leave two entries in it.
    // One entry here therefore means that one callback ran for this tap.
    Do("tap _updateActionBtn");
    EXPECT_EQ(Opened(), std::vector<std::string>{kStoreLink}) << "one link a tap: the old callbacks are gone";

    // The next load brings a fresh copy of the manager, which removes itself without fetching again.
    Key("Q");
    // A result of zero or less counts as no reload, and the checks below would then be looking at
    // the old scene.
    ASSERT_GT(UntilReload(5), 0.0);
    EXPECT_EQ(Prompt(), "forced");
    EXPECT_NE(Error("tap Play").find("covered"), std::string::npos);
    // The server counts hits from the start of the test. The launch made the one fetch, so a count
    // still at 1 shows that the reload added none.
    EXPECT_EQ(server_.Hits("/config.json"), 1);
    int managers = 0;
    // An object that has been asked to go can still be in the list, so those are left out of the
    // count. The total must be exactly one: two would mean that the fresh copy stayed, none that
    // the first was lost.
    for (const auto& object : app_->engine().objects())
        managers += object->GetComponent<UpdateGameManager>() != nullptr && !object->destroyRequested();
    EXPECT_EQ(managers, 1);
}

// The answer comes late, while the car already runs: the prompt then takes the finger too, and the car, which
// steers by the pointer's state, no longer sees it go down or held; the prompt's own controls still take it.
TEST_F(RemoteGame, APromptThatArrivesMidRunTakesTheFingerFromTheCar) {
    // The second of delay has to outlast the start of the run and the first touch below. The check
    // for "none" further down catches a run that was too slow to get there in time.
    server_.Serve("/config.json",
                  Late(Json{{"Minimum_Version", kVersion + 1}, {"Letest_Android_URL", kStoreLink}}.dump(), 1.0));
    // NextRun would not do here, since it waits for the fetch to end and the prompt would be up
    // before the car moves.
    Launch();
    PlayUntilRunning();
    // A finger put down in the middle of the screen, on the prompt's card once it shows.
    const auto carSeesTheFinger = [this] {
        // The state is read while the finger is down. The finger is then lifted and two frames
        // run, so the next probe starts from a released pointer and not from what this one left
        // behind.
        Do("press 0.5 0.5");
        const bool seen = engine::Input::GetMouseButton() && engine::Input::RawPointer().held;
        Do("release");
        Do("frames 2");
        return seen;
    };
    ASSERT_EQ(Prompt(), "none") << "the answer is still on its way";
    EXPECT_TRUE(carSeesTheFinger()) << "before the prompt";
    Do("remote wait 10");
    ASSERT_EQ(Prompt(), "forced");
    EXPECT_FALSE(carSeesTheFinger()) << "under the prompt";
    EXPECT_TRUE(engine::Input::RawPointer().held == false && !engine::Input::pointerCaptured())
        << "the taken press is let go after its release";
    Do("tap _updateActionBtn");
    EXPECT_EQ(Opened(), std::vector<std::string>{kStoreLink}) << "the prompt's button still takes a tap";
}

// Serves one document to two runs. The first closes the prompt by its close button and opens no
// link, the second by the action button, which opens the link and, unlike in the forced prompt,
// also closes the dialog.
TEST_F(RemoteGame, TheOptionalPromptClosesEitherWay) {
    const std::string page = "https://store.example/zestrun";
    ServeConfig(
        {{"Letest_Version", kVersion + 1}, {"Update_Avalible_Msg", "New roads!"}, {"Letest_Android_URL", page}});
    NextRun();
    ASSERT_EQ(Prompt(), "optional");
    EXPECT_EQ(Text("_updateText"), "New roads!");
    Do("tap _updateCloseBtn");
    EXPECT_FALSE(Active("_updateDialog"));
    EXPECT_TRUE(Opened().empty());
    // Getting a run going shows that the closed dialog no longer covers the start menu.
    PlayUntilRunning();

    // The same values show the prompt again after a restart, so closing it holds for one run and
    // is not remembered.
    NextRun();
    ASSERT_EQ(Prompt(), "optional");
    Do("tap _updateActionBtn");
    EXPECT_FALSE(Active("_updateDialog"));
    EXPECT_EQ(Opened(), std::vector<std::string>{page});
}

TEST_F(RemoteGame, TheNewsPictureIsShownAndItsButtonOpensTheLink) {
    const std::string page = "https://zestrun.example.com/news";
    ServePicture();
    ServeConfig({{"Show_News", true}, {"News_Image_URL", server_.Url("/news.png")}, {"News_Click_Android_URL", page}});
    NextRun();
    ASSERT_EQ(Prompt(), "news");
    // The picture is looked up by the name under which the manager registers it, and the image
    // object below refers to it by that same name. 48 x 32 is the size ServePicture encodes, so a
    // match shows that the downloaded picture is the one in use.
    const engine::Picture* picture = engine::Pictures::Find(UpdateGameManager::kNewsPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 48);
    EXPECT_EQ(picture->height, 32);
    const auto* image = Object("_newsImage")->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, UpdateGameManager::kNewsPicture);
    EXPECT_TRUE(image->preserveAspect);
    for (const char* path : {"/config.json", "/news.png"})
        EXPECT_EQ(server_.AgentOf(path), kUserAgent) << path << ": the application names the game";

    Do("tap _newsActionBtn");
    EXPECT_FALSE(Active("_newsDialog"));
    EXPECT_EQ(Opened(), std::vector<std::string>{page});
    EXPECT_TRUE(Get<bool>("UpdateGameManager.ShowNews")) << "the news stays on after it was shown";
}

TEST_F(RemoteGame, BackslashesAreTakenOutOfThePictureAddress) {
    ServePicture();
    std::string escaped = server_.Url("/news.png");
    // Puts a backslash before each slash. The insertion moves the slash to at + 1, so the search
    // goes on from at + 2; from at + 1 it would find the same slash again without end. In "a/b"
    // the slash at 1 moves to 2, and the search resumes at 3, on the "b".
    for (std::size_t at = escaped.find('/'); at != std::string::npos; at = escaped.find('/', at + 2))
        escaped.insert(at, "\\");
    // Makes sure that the address really is escaped; with a plain one the checks below would pass
    // without testing anything.
    ASSERT_NE(escaped.find("\\/\\/127.0.0.1"), std::string::npos) << escaped;
    ServeConfig({{"Show_News", true}, {"News_Image_URL", escaped}});
    NextRun();
    EXPECT_EQ(server_.Hits("/news.png"), 1);
    EXPECT_EQ(Prompt(), "news");
    EXPECT_EQ(Get<std::string>("UpdateGameManager.NewsImageURL"), server_.Url("/news.png"));
}

TEST_F(RemoteGame, NewsWithoutAPictureShowsNothing) {
    // A server that lives just for the inner block lends its port number. By the time the
    // unreachable case uses the port, that server is gone and the connection has nobody to answer
    // it.
    int closedPort = 0;
    {
        const TestServer gone;
        closedPort = gone.port();
    }
    // This page arrives with status 200, so the download itself goes well and the failure has to
    // come from decoding.
    server_.Serve("/page.html", Body("<html>news</html>", 200, "text/html"));
    struct Case {
        const char* what;
        Json values;
    };
    const Case cases[] = {
        {"an empty address", {{"Show_News", true}, {"News_Image_URL", ""}}},
        {"no address", {{"Show_News", true}}},
        {"a missing picture", {{"Show_News", true}, {"News_Image_URL", server_.Url("/missing.png")}}},
        {"an unreachable server",
         {{"Show_News", true}, {"News_Image_URL", "http://127.0.0.1:" + std::to_string(closedPort) + "/news.png"}}},
        {"a web page", {{"Show_News", true}, {"News_Image_URL", server_.Url("/page.html")}}},
        {"a refused scheme", {{"Show_News", true}, {"News_Image_URL", "file:///etc/hostname"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServeConfig(c.values);
        const Json remote = NextRun();
        // The configuration fetch did succeed; it is the picture behind it that fails. So the
        // status stays "success" while the prompt is "none", and ShowNews reads false although the
        // document said true.
        EXPECT_EQ(remote["status"], "success");
        EXPECT_EQ(remote["prompt"], "none");
        EXPECT_FALSE(Active("_newsDialog"));
        EXPECT_FALSE(Get<bool>("UpdateGameManager.ShowNews")) << "a failed download turns the news off";
    }
}

// Both prompts have all they need here, the news with a picture that would download well, so the
// outcome depends on nothing but which of them goes first.
TEST_F(RemoteGame, AnUpdatePromptWinsOverTheNews) {
    ServePicture();
    ServeConfig({{"Minimum_Version", kVersion + 1}, {"Show_News", true}, {"News_Image_URL", server_.Url("/news.png")}});
    NextRun();
    EXPECT_EQ(Prompt(), "forced");
    EXPECT_FALSE(Active("_newsDialog"));
    EXPECT_EQ(server_.Hits("/news.png"), 0) << "the picture is not even fetched";
}

TEST_F(RemoteGame, AFetchThatGoesWrongShowsNothingEvenWithAForcedUpdateCached) {
    // The settings are replaced before the first launch. One second is shorter than the 3 s of the
    // slow server below, and it is also the figure that the expected "within 1 s" reports.
    ShortTimeout(1.0);
    ServeConfig({{"Minimum_Version", kVersion + 1}});
    ASSERT_EQ(NextRun()["prompt"], "forced") << "the cache now holds a forced update";

    struct Case {
        const char* what;
        Route route;
        const char* error;
    };
    const Case cases[] = {
        {"a 500", Body("{}", 500), "HTTP 500"},
        {"a body that is not JSON", Body("<html>maintenance</html>", 200, "text/html"), "not valid JSON"},
        {"a JSON array", Body("[]"), "not a JSON object"},
        {"a huge body", Body(std::string(1 << 20, ' ')), "larger than"},
        {"a slow server", Late("{}", 3.0), "within 1 s"},
        {"a redirect to ftp", Redirect(302, "ftp://127.0.0.1/config.json"), "not http or https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad answer takes the place of the good one at the same path, so the cache written by
        // the first run belongs to this very address.
        server_.Serve("/config.json", c.route);
        const Json remote = NextRun();
        EXPECT_EQ(remote["status"], "failed");
        EXPECT_EQ(remote["origin"], "cached");
        // Two views of the same failure: the service still holds the cached document with its
        // raised minimum, but the manager keeps its own default of 0. That gap is what stops an
        // old forced update from locking out a player whose fetch failed.
        EXPECT_EQ(remote["config"]["Minimum_Version"], kVersion + 1) << "the cached values are kept";
        EXPECT_NE(remote["error"].get<std::string>().find(c.error), std::string::npos) << remote["error"];
        EXPECT_EQ(remote["prompt"], "none");
        EXPECT_EQ(remote["values"]["minVersion"], 0) << "nothing is read from a failed fetch";
        PlayUntilRunning();
    }
}

TEST_F(RemoteGame, ValuesOfTheWrongTypeFallBackToTheirDefaults) {
    // Each value is close to a usable one but has the wrong type. No conversion takes place: the
    // text "5" is not read as 5, and 2.0 is refused although it is whole. A null address reads as
    // an empty text.
    ServeConfig({{"Minimum_Version", "5"},
                 {"Letest_Version", 2.0},
                 {"Show_News", "true"},
                 {"Update_Need_Msg", 7},
                 {"Letest_Android_URL", nullptr}});
    const Json remote = NextRun();
    EXPECT_EQ(remote["status"], "success");
    EXPECT_EQ(remote["prompt"], "none");
    EXPECT_EQ(remote["values"]["minVersion"], 0);
    EXPECT_EQ(remote["values"]["letestVersion"], kVersion) << "the latest version defaults to the running one";
    EXPECT_EQ(remote["values"]["ShowNews"], false);
    EXPECT_EQ(remote["values"]["UpdateNeedMsg"], "Update Game to move Ahaed");
    EXPECT_EQ(remote["values"]["letestAndroidURL"], "");
    const auto log = TakeLog();
    EXPECT_EQ(flow_test::CountLines(log, "\"Minimum_Version\" is a text, not an integer"), 1);
    EXPECT_EQ(flow_test::CountLines(log, "\"Letest_Version\" is a number with a fraction, not an integer"), 1);
    EXPECT_EQ(flow_test::CountLines(log, "\"Show_News\" is a text, not a boolean"), 1);
}

TEST_F(RemoteGame, LinksWithARefusedSchemeAreLoggedAndIgnored) {
    ServeConfig({{"Minimum_Version", kVersion + 1}, {"Letest_Android_URL", "javascript:alert(1)"}});
    NextRun();
    // Empties the log, so the count below covers the tap alone and nothing from the start of the
    // run.
    TakeLog();
    Do("tap _updateActionBtn");
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(flow_test::CountLines(TakeLog(), "refused to open a link with scheme 'javascript'"), 1);
    // A refused link changes nothing about the dialogs: the forced prompt stays up, and the news
    // further down still closes on its button.
    EXPECT_TRUE(Active("_updateDialog"));

    ServePicture();
    ServeConfig({{"Show_News", true},
                 {"News_Image_URL", server_.Url("/news.png")},
                 {"News_Click_Android_URL", "file:///etc/passwd"}});
    NextRun();
    ASSERT_EQ(Prompt(), "news");
    Do("tap _newsActionBtn");
    EXPECT_FALSE(Active("_newsDialog"));
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(flow_test::CountLines(TakeLog(), "refused to open a link with scheme 'file'"), 1);
}

TEST_F(RemoteGame, WithoutAnAddressNothingIsFetched) {
    // SetUp has filled in the address, so it must be cleared before the first launch. With no
    // earlier fetch there is no cache either, which is why the origin is "default".
    options_.remoteConfig.clear();
    const Json remote = NextRun();
    EXPECT_EQ(remote["status"], "failed");
    EXPECT_EQ(remote["origin"], "default");
    EXPECT_EQ(remote["error"], "no configuration address is set");
    EXPECT_EQ(remote["prompt"], "none");
    EXPECT_EQ(server_.Hits("/config.json"), 0);
}

}  // namespace
}  // namespace zestrun::remote_test
