// The console against damaged lines: the real program reads thousands of
// mutated commands (huge numbers, stray bytes, lines cut short, open
// quotes, deep JSON for until) and answers each with one valid JSON line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/system/console.h"
#include "support/fuzz.h"
#include "support/run_process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;

// Builds one long input out of mutated corpus commands, runs it through a single headless process
// and checks the answers line by line. While building, it splits each line with the console's own
// Split, so the expected number of answers follows the console's rules for blanks, comments and
// quotes. An answer must be a JSON object with ok, and a failed one must carry its error as text.
TEST(ConsoleFuzz, EveryDamagedLineGetsOneValidAnswer) {
    const char* const corpus[] = {
        "frames 2",
        "wait 0.1",
        "until 0.2 get GameManager.isGameRunning = true",
        "store PlayerData",
        "record",
        "log",
        "get GameManager.isGameRunning",
        "tap Play",
        "tap OpenSettingsPanel",
        "slide VolumeSlider 0.5",
        "key Escape",
        "key Space",
        "pause",
        "resume",
        "text LevelText",
        "active Startpanel",
        "alpha PausePanel",
        "events",
        "shared",
        "opened",
        "press 0.5 0.5",
        "move 0.4 0.5",
        "release",
        "drag 0.5 0.7 0.4 0.7 0.2",
        "pos Player",
        "vel Player",
        "remote",
        "shop",
        "ads",
        "ads fill 0.5",
        "help",
        "until 0.1 text LevelText = \"Level 1\" # a comment",
        "until 0.1 store NoSuchKey = {\"a\":[1,2,{\"b\":null}]}",
        "tap \"Close Quit\"",
        "autoplay off",
        "restart",
    };
    std::string input;
    int expected = 0;
    testing_support::ForEachMutationOf(corpus, 15, [&](int, std::string line) {
        // A mutation can put a line break inside a command, which the program would read as two
        // lines and answer apart from the count; a space keeps one mutation on one line.
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        std::vector<std::string> words;
        std::string error;
        const bool split = engine::Console::Split(line, words, error);
        // A quit would end the process and leave the rest of the input unanswered, so such a line
        // is dropped before it is counted or added.
        if (split && !words.empty() && words.front() == "quit") return;
        if (!split || !words.empty()) ++expected;  // blank lines and comments get no answer
        input += line + "\n";
    });
    testing_support::TempDir data;
    const ProcessResult r = RunProcess(ZESTRUN_BINARY, {"--headless", "--data-dir", data.str(), "--seed", "15"}, input);
    // Exit code 1 is the normal result here, since a failed command sets it; a crash or a refused
    // start would show as another code or as too few lines.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "exit " << r.exitCode << ": " << r.err.substr(0, 2000);
    const std::vector<std::string> lines = r.lines();
    EXPECT_EQ(static_cast<int>(lines.size()), expected);
    for (const std::string& line : lines) {
        nlohmann::json answer;
        ASSERT_NO_THROW(answer = nlohmann::json::parse(line)) << line;  // valid UTF-8 JSON, one object
        ASSERT_TRUE(answer.is_object() && answer.contains("ok")) << line;
        if (!answer["ok"].get<bool>()) {
            EXPECT_TRUE(answer["error"].is_string()) << line;
        }
    }
}

}  // namespace
