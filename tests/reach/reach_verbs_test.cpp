// The console verbs of the keys, the gamepad and the focus: listed by help,
// and a clear error for every malformed command, with nothing pressed.
#include "flow/game_harness.h"

namespace zestrun::flow_test {
namespace {

// Checks the console's replies to the input verbs: the exact usage lines in help, then the exact
// error text for a table of malformed commands. The game stays on the start menu throughout, so
// the last two checks can tell whether a refused command had an effect after all.
class ReachVerbsTest : public GameHarness {};

TEST_F(ReachVerbsTest, HelpListsThemAndBadCommandsSayWhatIsExpected) {
    PresetReturningPlayer(2);
    Launch();
    const Json help = Value("help");
    // The search compares whole entries, so a new key or a reworded usage line has to be changed
    // here too.
    for (const char* usage : {"hold KEY SECONDS", "pad axis X Y | pad button NAME", "focus",
                              "key Escape|Space|A|Q|Enter|Tab|BackTab|Left|Right|Up|Down"})
        EXPECT_NE(std::find(help.begin(), help.end(), usage), help.end()) << usage;

    struct Bad {
        const char* command;
        const char* error;
    };
    // A hold time can be a number and still be refused: -1, 3600.5, 1e308 and inf test the range,
    // while "soon" is no number at all. For the stick, an absent value gets the general pad usage,
    // but 1.5 gets the message with the range. The nan row matters because every ordered
    // comparison with nan is false, so a check for below -1 or above 1 would let it through.
    const Bad bad[] = {
        {"hold", "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS"},
        {"hold Left", "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS"},
        {"hold Shift 1", "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS"},
        {"hold Left -1", "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS"},
        {"hold Left soon", "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS"},
        {"hold Down 3600.5", "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS"},
        {"hold Down 1e308", "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS"},
        {"hold Down inf", "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS"},
        {"pad", "usage: pad axis X Y | pad button A|B|Start|DpadLeft|DpadRight|DpadUp|DpadDown"},
        {"pad button X", "usage: pad axis X Y | pad button A|B|Start|DpadLeft|DpadRight|DpadUp|DpadDown"},
        {"pad axis 0", "usage: pad axis X Y | pad button A|B|Start|DpadLeft|DpadRight|DpadUp|DpadDown"},
        {"pad axis 1.5 0", "usage: pad axis X Y (each from -1 to 1)"},
        {"pad axis nan 0", "usage: pad axis X Y (each from -1 to 1)"},
        {"focus now", "usage: focus"},
        {"key Shift", "usage: key Escape|Space|A|Q|Enter|Tab|BackTab|Left|Right|Up|Down"},
    };
    for (const Bad& b : bad) EXPECT_EQ(Error(b.command), b.error) << b.command;
    EXPECT_EQ(Value("focus"), "Play") << "nothing malformed moved the focus";
    // Enter or A on the focused Play would have started a run.
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));
}

}  // namespace
}  // namespace zestrun::flow_test
