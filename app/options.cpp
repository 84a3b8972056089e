/*
 * Turns the command line into an Options and holds the help text. ParseOptions goes through the
 * arguments from left to right, and a flag that needs a value takes the next argument through a
 * small lambda that also moves the index on. The first bad argument ends the parse with a message
 * in `error`. By then `out` already holds the flags before it, so it is complete only when the
 * result is true. A repeated flag overwrites its earlier value.
 */
#include "app/options.h"

#include <charconv>

#include "engine/net/http_get.h"

namespace zestrun {
namespace {

// Accepts text only if it is a number from end to end: "60fps" stops at the f, so p is not the
// end. std::from_chars skips no spaces and takes no plus sign, and it reports a number too large
// for T as an error, so "+60", " 60" and overflowing values are refused too.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes whatever comes next, even if it looks like a flag: "--script --headless" makes
        // "--headless" the file name. The pointer goes into `args`, which outlives the parse. `a`
        // still names the flag after the index moves, so the messages below can quote it.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            // Moves the index onto the value, and the loop's own step then passes it; otherwise
            // the value would be read as an option.
            return &args[++i];
        };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--windowed") {
            out.fullscreen = false;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--size") {
            const std::string* v = value("a size WxH");
            if (!v) return false;
            // Splits at the first x, so "540x960x2" leaves "960x2" for the height, which
            // ParseWhole refuses.
            const std::size_t x = v->find('x');
            int w = 0, h = 0;
            // The npos test must come first: npos + 1 wraps to 0, so a plain "540" would otherwise
            // be read as both the width and the height.
            if (x == std::string::npos || !ParseWhole(v->substr(0, x), w) || !ParseWhole(v->substr(x + 1), h) ||
                w < 120 || h < 120 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT, each from 120 to 16384, like 540x960, not '" + *v + "'";
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--script") {
            const std::string* v = value("a file");
            if (!v) return false;
            out.script = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return false;
            out.dataDir = *v;
        } else if (a == "--cache-dir") {
            const std::string* v = value("a folder (or \"\" for none)");
            if (!v) return false;
            // An empty value still sets the optional, which tells "no cache" apart from a flag
            // that was not given.
            out.cacheDir = *v;
        } else if (a == "--settings") {
            const std::string* v = value("a file");
            if (!v) return false;
            out.settings = *v;
        } else if (a == "--remote-config") {
            const std::string* v = value("an http or https address");
            if (!v) return false;
            if (!engine::IsWebAddress(*v)) {
                error = "--remote-config needs an http or https address like http://127.0.0.1:8000/config.json, not '" + *v + "'";
                return false;
            }
            out.remoteConfig = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a whole number");
            if (!v) return false;
            std::uint64_t seed = 0;
            // The unsigned type makes from_chars refuse "-1". Zero is a valid seed, since the
            // optional, not the number, says whether one was given.
            if (!ParseWhole(*v, seed)) {
                error = "--seed needs a whole number >= 0, not '" + *v + "'";
                return false;
            }
            out.seed = seed;
        } else if (a == "--demo") {
            const std::string* v = value("a number of runs");
            if (!v) return false;
            int runs = 0;
            if (!ParseWhole(*v, runs) || runs < 1 || runs > 1000) {
                error = "--demo needs a number of runs from 1 to 1000, not '" + *v + "'";
                return false;
            }
            out.demoRuns = runs;
            // No other flag sets headless back to false, so --demo works the same wherever it
            // stands on the line.
            out.headless = true;
        } else if (a == "--fps") {
            const std::string* v = value("a frame rate");
            if (!v) return false;
            int fps = 0;
            // The lower bound matters to Application::RunFixedFrame, which divides by this number:
            // 60 gives frames of 1/60 s, and 0 would have no frame length.
            if (!ParseWhole(*v, fps) || fps < 1 || fps > 1000) {
                error = "--fps needs a whole number from 1 to 1000, not '" + *v + "'";
                return false;
            }
            out.fps = fps;
        } else if (a == "--ads") {
            const std::string* v = value("online or offline");
            if (!v) return false;
            if (*v != "online" && *v != "offline") {
                error = "--ads needs online or offline, not '" + *v + "'";
                return false;
            }
            // Assigned for both words, so a later "--ads online" undoes an earlier "--ads
            // offline".
            out.adsOffline = *v == "offline";
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    return true;
}

// The defaults here are plain text, not read from Options: whoever changes the 540x960 size or the
// 60 frames there must change them here too.
std::string UsageText() {
    return "usage: zestrun [options]\n"
           "\n"
           "  (no option)        open the game's window and play\n"
           "  --windowed         play in a window (the default)\n"
           "  --fullscreen       play full screen\n"
           "  --size WxH         the window's size in points (default 540x960)\n"
           "  --headless         run without a window; commands from --script or standard input,\n"
           "                     one a line, each answered by one JSON line on standard output\n"
           "  --script FILE      run the console commands in FILE (headless, or driving the window)\n"
           "  --demo N           the bot plays N runs headless, one line per run\n"
           "  --data-dir DIR     keep the saved game in DIR (default: $XDG_DATA_HOME/zestrun,\n"
           "                     else ~/.local/share/zestrun)\n"
           "  --cache-dir DIR    keep the compiled shaders in DIR (default: $XDG_CACHE_HOME/zestrun,\n"
           "                     else ~/.cache/zestrun; \"\" compiles them at every start)\n"
           "  --settings FILE    read the settings from FILE instead of assets/settings.json\n"
           "  --remote-config URL\n"
           "                     fetch the remote configuration from URL (http or https) instead of\n"
           "                     the setting remoteConfigUrl\n"
           "  --ads offline      every ad request fails as with no network (--ads online, the default)\n"
           "  --seed N           seed the random generator, so that a run can be replayed\n"
           "  --fps N            headless frames per second of simulated time (default 60)\n"
           "  --version          print the version and exit\n"
           "  --help             print this text and exit\n";
}

}  // namespace zestrun
