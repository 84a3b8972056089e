// The start of the game: the first start of an installation, its tutorial,
// and pressing play.
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/system/analytics.h"
#include "engine/system/os_services.h"
#include "flow/game_harness.h"
#include "game/audio/sound_manager.h"
#include "support/files.h"

namespace zestrun::flow_test {
namespace {

class StartTest : public GameHarness {};

TEST_F(StartTest, FirstStartPlaysLevelOneAndOpensTheTutorialBySelfOnce) {
    Launch();
    const double sceneStart = Now();  // the scene started in the one frame Launch ran
    EXPECT_EQ(Stored("CurrentLevelNumber"), 1);
    EXPECT_EQ(Text("LevelText"), "Level 1");
    EXPECT_EQ(Stored("NewUser"), 1) << "the tutorial counts as offered from the first scene start on";
    TakeLog();

    Do("wait 1.95");
    EXPECT_EQ(Alpha("TutorialPanel"), 0.0f) << "not before 2 s";
    EXPECT_GT(Until(1, "alpha TutorialPanel", "1"), 0.0);
    EXPECT_NEAR(Now() - sceneStart, 2.0 + 0.25, kSlack) << "opened at 2 s, then its 0.25 s fade";
    EXPECT_EQ(CountLines(TakeLog(), kClick), 0) << "the tutorial opened by itself makes no click";

    Do("tap CloseTutorial");
    EXPECT_EQ(CountLines(TakeLog(), kClick), 1) << "closing it is a click like any other";

    // No later scene start offers it: neither the next level nor a new run of the application.
    Key("Q");
    EXPECT_GT(UntilText(2, "LevelText", "Level 2"), 0.0);
    Do("wait 3");
    EXPECT_EQ(Alpha("TutorialPanel"), 0.0f) << "a scene reload";
    Do("restart");
    Do("wait 3");
    EXPECT_EQ(Alpha("TutorialPanel"), 0.0f) << "an application restart";
    EXPECT_EQ(Text("LevelText"), "Level 2");
}

// Where the window sends links: it writes them down, as the desktop's opener would act on them.
class LinkRecorder final : public engine::OsBackend {
public:
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void Share(const engine::ShareRequest&) override {}
    void Quit() override {}
    std::vector<std::string> opened;
};

// A restart is a new run with services of its own: the saved game is read
// again, what the last run opened, shared, logged or changed in the ad
// networks is gone, and the events of both runs are in the file. Only what
// belongs to the window carries over: its size and where its links go.
TEST_F(StartTest, ARestartStartsOnFreshServices) {
    LinkRecorder browser;  // outlives the application, as the window's does
    PresetReturningPlayer(4);
    Launch();
    app_->setOsBackend(&browser);  // from the next start on
    ASSERT_TRUE(engine::OsServices::OpenURL("https://zestrun.example.com/news"));
    engine::OsServices::Share({"text", "", "text/plain", "Select sharing app"});
    engine::Analytics::LogEvent("Before Restart");
    engine::Screen::SetSize(800, 600);
    Do("ads fill 0.25");
    Do("ads offline");
    ASSERT_EQ(Value("ads")["fill"], 0.25);

    Do("restart");
    EXPECT_EQ(Stored("CurrentLevelNumber"), 4) << "the same data folder";
    EXPECT_EQ(Value("opened"), Json::array());
    EXPECT_EQ(Value("shared"), Json());
    EXPECT_EQ(Value("ads")["fill"], 0.9) << "the settings file's again";
    EXPECT_EQ(Value("ads")["offline"], false);
    const Json events = Value("events");
    EXPECT_EQ(std::find(events.begin(), events.end(), "Before Restart"), events.end());
    EXPECT_EQ(engine::Screen::width(), 800);
    EXPECT_EQ(engine::Screen::height(), 600);
    ASSERT_TRUE(engine::OsServices::OpenURL("https://zestrun.example.com/after"));
    EXPECT_THAT(browser.opened, ::testing::ElementsAre("https://zestrun.example.com/after"));
    EXPECT_EQ(Value("opened"), Json::array()) << "a link the backend opened is not recorded";

    const std::string lines = testing_support::ReadFile(data_.path() / "analytics.jsonl");
    EXPECT_NE(lines.find("\"Before Restart\""), std::string::npos) << "on disk before the run ended";
    app_.reset();  // before the recorder goes
}

// A new player who presses Play before the tutorial opened by itself drives
// undisturbed, and is offered the tutorial at the next scene start instead.
TEST_F(StartTest, TheTutorialNeverCoversARunningGame) {
    for (const double after : {0.1, 1.5, 1.95}) {
        SCOPED_TRACE("Play " + std::to_string(after) + " s after the first start");
        Launch();
        Do("wait " + std::to_string(after));
        Do("tap Play");
        EXPECT_GT(Until(2, "get GameManager.isGameRunning", "true"), 0.0);
        Do("wait 3");
        EXPECT_EQ(Alpha("TutorialPanel"), 0.0f) << "not over the run";
        EXPECT_EQ(Stored("NewUser"), 0) << "still a new player";
        Key("Q");  // the next scene start
        EXPECT_GT(UntilText(2, "LevelText", "Level 2"), 0.0);
        EXPECT_GT(Until(3, "alpha TutorialPanel", "1"), 0.0) << "offered on the menu of the next start";
        EXPECT_EQ(Stored("NewUser"), 1);
        console_.reset();
        app_.reset();
        std::filesystem::remove(StorePath());
    }
}

TEST_F(StartTest, PlayAnimatesTheMenuOutAndRunsSixTenthsOfASecondLater) {
    PresetReturningPlayer(3);
    Launch();
    const engine::AudioSource& music = *LivePart<SoundManager>()->musicSource;
    EXPECT_EQ(music.pitch, 0.75f) << "the engine idles in the start menu";
    EXPECT_EQ(Text("LevelText"), "Level 3");
    Events();
    TakeLog();

    Do("tap Play");
    const double played = Now();
    EXPECT_EQ(Events(), Json::array({"Play Button Clicked"}));
    EXPECT_EQ(CountLines(TakeLog(), kClick), 1);
    EXPECT_EQ(music.pitch, 1.0f);
    EXPECT_EQ(Object("Startpanel")->GetComponent<engine::Animator>()->currentState(), "Close");
    EXPECT_EQ(Object("GamePanel")->GetComponent<engine::Animator>()->currentState(), "Close");
    EXPECT_EQ(engine::Camera::main()->GetComponent<engine::Animator>()->currentState(), "Play")
        << "the camera moves to the driving view";
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));

    EXPECT_GT(Until(1, "active Startpanel", "false"), 0.0);
    EXPECT_NEAR(Now() - played, 0.5, kSlack) << "the menu is switched off 0.5 s after play";
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_TRUE(Active("TapToPlayPanel"));

    EXPECT_GT(Until(1, "get GameManager.isGameRunning", "true"), 0.0);
    EXPECT_NEAR(Now() - played, 0.6, kSlack);
    EXPECT_FALSE(Active("TapToPlayPanel")) << "the hint goes when the run starts";
    EXPECT_FALSE(Active("BonusCoinCounter")) << "a normal level has no bonus counter";
}

TEST_F(StartTest, PlayOnABonusLayoutOpensTheBonusCoinCounter) {
    ASSERT_NO_FATAL_FAILURE(LaunchOnBonusLevel());
    PlayUntilRunning();
    EXPECT_TRUE(Active("BonusCoinCounter"));
    EXPECT_EQ(Stored("NewRoad"), 1) << "the bonus layout is used once";
    EXPECT_EQ(Get<int>("GameManager.previousCoins"), 100);

    // Coins picked up on the road go to the wallet at once; the counter counts from the start of the run.
    LivePart<CoinsManager>()->AddCoin(3);
    LivePart<Menus>()->UpdateCoinsCounterText();
    EXPECT_EQ(LivePart<Menus>()->GetCollectedCoins(), 3);
    EXPECT_EQ(Text("BonusCoinCounter"), "<sprite name=coin>103");
    EXPECT_EQ(Text("HomeCoinsText"), "<sprite name=coin>103");
}

// The console loop both drivers run: a restart that cannot open the data folder again is reported, and every
// command after it is refused rather than run on a stopped game.
TEST_F(StartTest, AfterAFailedRestartTheConsoleRefusesEveryCommand) {
    Launch();
    std::filesystem::remove_all(data_.path());
    std::ofstream(data_.path()) << "a file where the data folder was";
    ConsoleLoop loop(*app_, [this] { app_->RunFixedFrame(); });
    std::istringstream in("frames 1\nrestart\n# a comment is not answered\nframes 1\nstate\n");
    std::ostringstream out;
    EXPECT_EQ(loop.Run(in, out), 1);
    std::istringstream lines(out.str());
    std::vector<Json> answers;
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    ASSERT_EQ(answers.size(), 4u) << out.str();
    EXPECT_EQ(answers[0], Json({{"ok", true}}));
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_NE(answers[1]["error"].get<std::string>().find("restart failed"), std::string::npos) << answers[1];
    for (const Json& refused : {answers[2], answers[3]})
        EXPECT_EQ(refused, Json({{"ok", false}, {"error", "the game is not running"}}));
    EXPECT_FALSE(app_->running());
}

// A stored level that is no level is put right at the start, with a log line; 0 (a new player) silently.
TEST_F(StartTest, AStoredLevelBelowOneOrBeyondTheIntRangeIsRepairedWithALogLine) {
    const struct {
        const char* what;
        std::string sql;   // the value, as SQLite writes it
        int level;         // what the game then plays
        const char* line;  // in the log; null: nothing is logged
    } cases[] = {
        {"a level", "37", 37, nullptr},
        {"a new player's 0", "0", 1, nullptr},
        {"below 1", "-5", 1, "\"CurrentLevelNumber\" was -5, below 1; starting again from level 1"},
        {"beyond 32 bits", "4294967297", 1, "\"CurrentLevelNumber\" was 4294967297, beyond the largest level"},
        {"a text", "'12'", 1, "\"CurrentLevelNumber\" holds a text, not a level number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app_.reset();
        PresetReturningPlayer(1);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE kv SET value = " + c.sql + " WHERE key = 'CurrentLevelNumber'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        engine::TakeLogLines();
        Launch();
        EXPECT_EQ(Stored("CurrentLevelNumber"), c.level);
        EXPECT_EQ(Text("LevelText"), "Level " + std::to_string(c.level));
        const std::vector<std::string> lines = engine::TakeLogLines();
        const auto repairs = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("\"CurrentLevelNumber\"") != std::string::npos;
        });
        EXPECT_EQ(repairs, c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(c.line) != std::string::npos; }));
        }
    }
}

// The data folder stays the game's across a restart: a second game started in the middle of one, between
// the old run's end and the new one's start, is refused, and the first goes on. (The store used to let go
// of the folder there, and the first game then answered "the game is not running" to everything.)
TEST_F(StartTest, ARestartKeepsTheDataFolderFromASecondGame) {
    Launch();
    app_->Stop();  // a restart's first half
    const pid_t pid = fork();
    if (pid == 0) {
        std::string error;
        Application other(options_);
        const bool started = other.Start(error);
        _exit(!started && error.find("is in use by another Zestrun process") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second game should have been refused";
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;  // and its second
    Do("frames 1");
    EXPECT_EQ(Stored("CurrentLevelNumber"), 1);
}

}  // namespace
}  // namespace zestrun::flow_test
