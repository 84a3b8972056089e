// The headless console as operators and scripts meet it: the real zestrun
// program, run as a child process on a data folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_identity.h"
#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"
#include "support/run_process.h"

namespace {

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;

// Runs the real program with a fixed seed, feeds it commands on standard input and reads back one
// JSON answer a line, in the order of the commands. A test that calls Run twice starts two
// processes on the same data folder, so only what was stored passes from one to the other. The
// HeadlessErrors tests further down do without this fixture: they choose all their flags
// themselves and look mainly at exit codes and standard error.
class Headless : public ::testing::Test {
protected:
    ProcessResult Run(const std::string& input, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.str(), "--seed", "7"};
        // The extra flags follow the fixed ones, so a test can add --script and still keep its
        // data folder and seed.
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(ZESTRUN_BINARY, args, input);
    }
    static std::vector<json> Answers(const ProcessResult& r) {
        std::vector<json> answers;
        // parse throws on a line that is not JSON, so a stray print on standard output fails the
        // calling test.
        for (const std::string& line : r.lines()) answers.push_back(json::parse(line));
        return answers;
    }
    // GoogleTest makes a new fixture object for each test, so tests do not see each other's stored
    // data, while the runs within one test do.
    TempDir data;
};

TEST_F(Headless, AnswersEveryCommandWithOneJsonLine) {
    const ProcessResult r =
        Run("# a comment, then a blank line, answer neither\n"
            "\n"
            "frames 3\n"
            "store NoSuchKey\n"
            "nonsense verb\n"
            "frames -1\n"
            "frames 2 # a trailing comment\n");
    const auto a = Answers(r);
    // Seven lines go in and five answers come out, as the comment and the blank line give none:
    // a[0] is frames 3, a[1] store, a[2] the unknown verb, a[3] frames -1 and a[4] frames 2. The
    // ASSERT stops the test before an index could run past the end.
    ASSERT_EQ(a.size(), 5u) << r.out;
    EXPECT_EQ(a[0], json({{"ok", true}}));
    // A key that was never stored is a success with a null value, not an error.
    EXPECT_EQ(a[1], json({{"ok", true}, {"value", nullptr}}));
    EXPECT_FALSE(a[2]["ok"]);
    EXPECT_NE(a[2]["error"].get<std::string>().find("unknown verb"), std::string::npos);
    EXPECT_FALSE(a[3]["ok"]);
    EXPECT_TRUE(a[4]["ok"]);
    // The last command succeeded, so one failure earlier in the input is enough to set the code.
    EXPECT_EQ(r.exitCode, 1) << "a failed command makes the exit code 1";
}

TEST_F(Headless, ExitsZeroWhenEveryCommandSucceeded) {
    const ProcessResult r = Run("frames 1\nwait 0.5\nquit\nfailing-after-quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The three lines answer frames, wait and quit. Had the last line been read, it would have
    // added a fourth answer and, as an unknown verb, made the exit code 1.
    EXPECT_EQ(r.lines().size(), 3u) << "quit is answered; nothing after it is read";
}

TEST_F(Headless, FirstStartWritesTheInitialRecordAndAFreshProcessReadsItBack) {
    const ProcessResult first = Run("store PlayerData\nrecord\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto a = Answers(first);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_TRUE(a[0]["value"].is_string()) << "the first start saves the record at once";
    // The store keeps the record as JSON text, so a[0] holds a string that must be parsed before
    // it can equal the object that record returns.
    const json stored = json::parse(a[0]["value"].get<std::string>());
    EXPECT_EQ(stored, a[1]["value"]);

    const ProcessResult second = Run("store PlayerData\nrecord\n");
    const auto b = Answers(second);
    ASSERT_EQ(b.size(), 2u) << second.err;
    // The raw texts are compared, not the parsed objects, so a rewrite that changed only spacing
    // or key order would show too.
    EXPECT_EQ(b[0]["value"], a[0]["value"]) << "the second start reads the same text and leaves it unchanged";
    EXPECT_EQ(b[1]["value"], a[1]["value"]);
}

TEST_F(Headless, RestartKeepsTheDataFolder) {
    const ProcessResult r = Run("store PlayerData\nrestart\nstore PlayerData\nrecord\n");
    const auto a = Answers(r);
    ASSERT_EQ(a.size(), 4u) << r.err;
    EXPECT_TRUE(a[1]["ok"]);
    // a[0] and a[2] are the same store command before and after the restart, whose own answer is
    // a[1].
    EXPECT_EQ(a[2]["value"], a[0]["value"]);
    EXPECT_TRUE(a[3]["ok"]) << "the data manager of the new run is alive";
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(Headless, UntilWaitsForAValueAndFailsWhenTimeRunsOut) {
    // The stored text never changes while nothing happens: a wait that
    // cannot succeed times out after its game seconds.
    const ProcessResult r =
        Run("until 1 store NoSuchKey = null\n"
            "until 0.5 store NoSuchKey = 3\n"
            "until 1 frames 1 = 1\n"
            "until x store K = 1\n"
            "until 1 text LevelText = \"Level 1\" # a JSON text, quotes kept, comment cut\n");
    const auto a = Answers(r);
    ASSERT_EQ(a.size(), 5u) << r.out;
    // The value of a successful until is the game seconds it waited: 0.0 here and in a[0], as both
    // conditions already held at the first check.
    EXPECT_EQ(a[4], json({{"ok", true}, {"value", 0.0}}));
    EXPECT_EQ(a[0], json({{"ok", true}, {"value", 0.0}}));
    EXPECT_FALSE(a[1]["ok"]);
    EXPECT_NE(a[1]["error"].get<std::string>().find("timed out"), std::string::npos);
    // frames answers with ok alone, so it has no value that could equal 1.
    EXPECT_FALSE(a[2]["ok"]);
    // The x stands where the number of seconds belongs.
    EXPECT_FALSE(a[3]["ok"]);
}

// Runs past a bound are refused at once, and until's bound holds when its verb restarts the game.
TEST_F(Headless, TimeVerbsRefuseRunsPastTheirBounds) {
    // Several cases sit just past a bound, such as 1000001 frames against 1000000, or 3600.5 s
    // against 3600. Others are extreme: 99999999999999999999 does not fit in 64 bits, and 1e999
    // does not fit in a double, while 1e300 does and must fail on the range alone. The last drag,
    // of 0.1 s, differs from the refused one only in its duration and must succeed.
    const struct {
        const char* line;
        const char* error;  // empty: the command succeeds
    } cases[] = {
        {"frames 1000001", "usage: frames N (N a whole number from 0 to 1000000)"},
        {"frames 99999999999999999999", "usage: frames N"},
        {"wait 3600.5", "usage: wait SECONDS (game seconds from 0 to 3600)"},
        {"wait 1e300", "usage: wait SECONDS"},
        {"until 3601 store K = 1", "usage: until SECONDS VERB ARGS = JSON (SECONDS from 0 to 3600)"},
        {"drag 0.5 0.5 0.5 0.6 61", "usage: drag X1 Y1 X2 Y2 SECONDS (SECONDS from 0 to 60)"},
        {"until 1 restart = 1", "until: timed out after 1.0"},
        {"until 1 store K = 1e999", "until: the expected value is not valid JSON: number overflow"},
        {"until 1 store K = "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         "until: the expected value is not valid JSON: nested deeper than 64 levels"},
        {"drag 0.5 0.5 0.5 0.6 0.1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case has a process of its own, so the restart in one case cannot affect the answer
        // of another.
        const ProcessResult r = Run(std::string(c.line) + "\n");
        const auto a = Answers(r);
        ASSERT_EQ(a.size(), 1u) << r.err;
        if (*c.error) {
            EXPECT_FALSE(a[0]["ok"]);
            // rfind with position 0 matches only at the start of the text, so error is a prefix: a
            // case may give the whole usage line or just its beginning.
            EXPECT_EQ(a[0]["error"].get<std::string>().rfind(c.error, 0), 0u) << a[0];
        } else {
            EXPECT_TRUE(a[0]["ok"]) << a[0];
        }
    }
}

// A line past the bound (8 MB here; 100 MB used to peak at 585 MB and be echoed back whole) is read to its
// end without being kept, refused in a short answer, and the next line runs as ever.
TEST_F(Headless, ALineTooLongIsRefusedUnreadAndTheNextOneRuns) {
    const std::string line = "nonsense " + std::string(8 << 20, 'x');
    // The last line is exactly 65536 bytes, the longest the console takes. It gets as far as being
    // run and fails only for its verb, which shows that the bound itself is allowed.
    const ProcessResult r = Run(line + "\nframes 1\n" + std::string(65536, 'y') + "\n");
    const auto a = Answers(r);
    ASSERT_EQ(a.size(), 3u) << r.err;
    EXPECT_EQ(a[0], json({{"ok", false}, {"error", "the line is longer than 65536 bytes; it was not run"}}));
    EXPECT_EQ(a[1], json({{"ok", true}}));
    EXPECT_NE(a[2]["error"].get<std::string>().find("unknown verb"), std::string::npos) << "65536 bytes is a line";
    // The third answer may quote its 65536-byte verb, and the other two are short. The limit
    // leaves room for that one echo but not for any large part of the 8 MB line.
    EXPECT_LT(r.out.size(), 70000u + 200u);
}

// A stored record holding bytes that are not UTF-8 is quoted by the game's own log line;
// every answer carrying it, until's included, is still valid UTF-8 JSON.
TEST_F(Headless, EveryAnswerIsValidUtf8) {
    {
        // The inner block closes the store before Run starts the program, which refuses a data
        // folder that another process has in use.
        std::string error;
        auto store = engine::SqliteStore::Open(engine::StoreFile(data.path(), zestrun::kDataFolder), error);
        ASSERT_TRUE(store) << error;
        store->SetString("PlayerData", "\xFF\xFF");
    }
    // Reading the log empties it, so the first until can succeed only on a call that finds no new
    // lines, after an earlier one has fetched those quoting the bad bytes. The other two commands
    // read the damaged record under PlayerData.unreadable, where the program has put it.
    const ProcessResult r =
        Run("until 0.1 log = []\nstore PlayerData.unreadable\nuntil 0.1 store PlayerData.unreadable = 1\n");
    // The last until compares a text with the number 1, which can never match, so its timeout
    // makes the code 1.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const auto lines = r.lines();
    ASSERT_EQ(lines.size(), 3u) << r.out << r.err;
    for (const std::string& line : lines) {
        const json answer = json::parse(line);  // throws on a byte that is not UTF-8
        EXPECT_TRUE(answer.contains("ok")) << line;
    }
    EXPECT_EQ(json::parse(lines[0])["ok"], true) << "the log quoting the bytes was read and passed over";
    EXPECT_EQ(json::parse(lines[1])["value"], "\xEF\xBF\xBD\xEF\xBF\xBD") << "U+FFFD stands for each bad byte";
    EXPECT_NE(lines[2].find("timed out"), std::string::npos) << lines[2];
}

// A long demo plays every run it was asked for: more than an hour of game
// time in all, which no overall cap may cut short.
TEST_F(Headless, TheDemoPlaysEveryRunAskedFor) {
    const ProcessResult r = RunProcess(
        ZESTRUN_BINARY, {"--headless", "--demo", "125", "--fps", "20", "--seed", "3", "--data-dir", data.str()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = r.lines();
    // One line for each of the 125 runs, and the summary after them.
    ASSERT_EQ(lines.size(), 126u) << r.out;
    EXPECT_EQ(lines.back().rfind("125 runs: ", 0), 0u) << lines.back();
    double gameSeconds = 0.0;
    // The last comma and space in the summary stand before the game time; adding 2 steps over
    // them, so that sscanf starts at the number. Its result of 1 means that the number was read.
    ASSERT_EQ(std::sscanf(lines.back().c_str() + lines.back().rfind(", ") + 2, "%lf s of game time", &gameSeconds), 1);
    // Over 125 runs this asks for an average above 28.8 s a run.
    EXPECT_GT(gameSeconds, 3600.0) << "the runs took more than the old cap in all";
}

TEST_F(Headless, LogHandsBackTheLinesSinceTheLastCall) {
    const auto a = Answers(Run("log\nlog\n"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_FALSE(a[0]["value"].empty()) << "start-up writes log lines";
    EXPECT_TRUE(a[1]["value"].empty()) << "the second call has nothing new";
}

TEST_F(Headless, ReadsItsCommandsFromAScriptFile) {
    const auto script = data.path() / "commands.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(script) << "frames 2\nrecord\n";
    // Standard input is empty, so both answers can only come from the script.
    const ProcessResult r = Run("", {"--script", script.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.lines().size(), 2u);
}

// Bad input on the command line or in the data folder: one clear line on
// standard error, a non-zero exit, and nothing written over the player's data.
TEST(HeadlessErrors, BadStartsSayWhatIsWrong) {
    TempDir dir;
    const std::string notADatabase = (dir.path() / "notadb").string();
    std::filesystem::create_directories(notADatabase);
    std::ofstream(std::filesystem::path(notADatabase) / "zestrun.db") << "this is not a database\n";
    // A plain file where a parent folder is needed makes creating the folder fail for any user,
    // even root, whom permission bits would not stop.
    const std::string fileInTheWay = (dir.path() / "file").string();
    std::ofstream(fileInTheWay) << "x";

    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* needle;
    };
    // The needles are loose on purpose of the check: each names the flag, path or subject that the
    // message must mention, not its full wording. The c_str() pointer stays valid because
    // fileInTheWay outlives the list.
    const std::vector<Case> cases = {
        {"unknown flag", {"--headless", "--bogus"}, "unknown option"},
        {"bad seed", {"--headless", "--seed", "abc"}, "--seed"},
        {"bad fps", {"--headless", "--fps", "0"}, "--fps"},
        {"missing value", {"--headless", "--data-dir"}, "--data-dir"},
        {"store is not a database", {"--headless", "--data-dir", notADatabase}, "not"},
        {"data folder cannot be made", {"--headless", "--data-dir", fileInTheWay + "/sub"}, fileInTheWay.c_str()},
        {"script cannot be read", {"--headless", "--data-dir", dir.str(), "--script", "/nonexistent/x"}, "script"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = RunProcess(ZESTRUN_BINARY, c.args);
        EXPECT_NE(r.exitCode, 0) << c.what;
        EXPECT_NE(r.err.find(c.needle), std::string::npos) << c.what << ": " << r.err;
        // The reason belongs on standard error; a script that reads answers from standard output
        // must find none.
        EXPECT_TRUE(r.out.empty()) << c.what;
    }
    // Read only after all the cases have run, so a write by any of them would show. getline drops
    // the line break that was written with the text.
    std::ifstream kept(std::filesystem::path(notADatabase) / "zestrun.db");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "this is not a database") << "a file that is not ours is left as it was";
}

// The README's exit codes: 2 a wrong flag, 1 a data folder that cannot be used, 3 a bad settings or asset file.
TEST(HeadlessErrors, EachKindOfBadStartHasItsExitCode) {
    TempDir dir;
    const std::string overflow = (dir.path() / "overflow.json").string();
    // The largest double is about 1.8e308, so this number is well-formed JSON that still cannot be
    // held.
    std::ofstream(overflow) << R"({"remoteTimeoutSeconds": 1e999})";
    const std::string wrongType = (dir.path() / "wrong.json").string();
    std::ofstream(wrongType) << R"({"applicationIdentifier": 5})";
    const std::string file = (dir.path() / "file").string();
    std::ofstream(file) << "x";
    const std::string data = (dir.path() / "data").string();
    // line is a std::string here because some of the expected texts are joined at run time from
    // the path of the file and the message.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string line;
    } cases[] = {
        {"a wrong flag", {"--headless", "--bogus"}, 2, "unknown option"},
        {"a data folder under a file", {"--headless", "--data-dir", file + "/sub"}, 1, file},
        {"a number past a double in the settings",
         {"--headless", "--data-dir", data, "--settings", overflow},
         3,
         overflow + ": not valid JSON: number overflow"},
        {"a number for a text in the settings",
         {"--headless", "--data-dir", data, "--settings", wrongType},
         3,
         wrongType + ": "},
        {"a folder as the settings",
         {"--headless", "--data-dir", data, "--settings", dir.str()},
         3,
         dir.str() + ": is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = RunProcess(ZESTRUN_BINARY, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        EXPECT_EQ(testing_support::ErrorLines(r.err), 1) << "one line: " << r.err;
    }
}

// Holds a first game open through a named pipe as its standard input, starts a second one on the
// same folder, then closes the pipe and checks that the first ended normally. The order matters:
// the second game must run while the pipe is still open.
TEST(HeadlessErrors, ASecondGameOnTheSameDataFolderIsRefused) {
    TempDir dir;
    // The first game waits on its standard input while the second one starts.
    const std::string script = "frames 1\n";
    const auto fifo = dir.path() / "hold";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t first = fork();
    if (first == 0) {
        // Opening a pipe waits for the other end, so the child stops here until the parent opens
        // it for writing, and then both go on.
        const int fd = open(fifo.c_str(), O_RDONLY);
        dup2(fd, 0);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(ZESTRUN_BINARY, ZESTRUN_BINARY, "--headless", "--data-dir", dir.str().c_str(), nullptr);
        // Reached only if execl fails. _exit leaves at once, without running the test program's
        // exit handlers a second time in the child.
        _exit(127);
    }
    // Opened after the fork, so the first game holds no copy of the writing end; a copy would keep
    // its input from ever ending.
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // Once the first game answers a command it holds the store.
    ASSERT_EQ(write(writer, script.data(), script.size()), static_cast<ssize_t>(script.size()));
    // Polls every 10 ms, for 2 s at most, until the database file appears. The further 0.2 s gives
    // the first game time to get from creating the file to holding it.
    for (int i = 0; i < 200 && !std::filesystem::exists(dir.path() / "zestrun.db"); ++i) usleep(10000);
    usleep(200000);

    const ProcessResult second = RunProcess(ZESTRUN_BINARY, {"--headless", "--data-dir", dir.str()}, "record\n");
    // Closing the pipe ends the first game's input and lets it exit; waitpid before this would
    // block for good.
    close(writer);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.err.find("in use"), std::string::npos) << second.err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first game is not disturbed";
}

TEST(HeadlessErrors, HelpAndVersionNeedNoDataFolder) {
    EXPECT_EQ(RunProcess(ZESTRUN_BINARY, {"--help"}).exitCode, 0);
    const ProcessResult v = RunProcess(ZESTRUN_BINARY, {"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out.rfind("zestrun ", 0), 0u);
}

}  // namespace
