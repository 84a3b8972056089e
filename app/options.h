// Command line of the zestrun program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zestrun {

struct Options {
    bool headless = false;              // --headless: no window, commands from a script or stdin
    std::filesystem::path script;       // --script FILE: console commands to run
    std::filesystem::path dataDir;      // --data-dir DIR: where the store lives (default: XDG data folder)
    std::filesystem::path settings;     // --settings FILE: instead of assets/settings.json
    std::optional<std::filesystem::path> cacheDir;  // --cache-dir DIR: the shader cache (default: XDG cache; "" none)
    std::string remoteConfig;           // --remote-config URL: instead of the setting remoteConfigUrl
    std::optional<std::uint64_t> seed;  // --seed N: replayable randomness
    int fps = 60;                       // --fps N: frames per simulated second, headless
    bool adsOffline = false;            // --ads offline: every ad request fails as with no network
    int demoRuns = 0;                   // --demo N: the bot plays N runs headless (0: no demo)
    bool fullscreen = false;            // --fullscreen (else --windowed, the default)
    int width = 540;                    // --size WxH: window size in points, portrait by default
    int height = 960;                   // the window height of --size
    bool help = false;                  // --help
    bool version = false;               // --version
};

// Parses argv; false with a one-line `error` for an unknown flag or a bad value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The text printed by --help.
std::string UsageText();

}  // namespace zestrun
