// The game's identity, which the engine does not know: the name its messages
// and its window's title give, the name of its data folder and database, and
// the icon its window shows (the packaged icon's 64-pixel picture, built into
// the program so a window finds it wherever the game is installed).
#pragma once

#include <string_view>

namespace zestrun {

inline constexpr std::string_view kGameName = "Zestrun";    // the window's title; "another Zestrun process"
inline constexpr std::string_view kDataFolder = "zestrun";  // $XDG_DATA_HOME/zestrun, and zestrun.db in it
inline constexpr std::string_view kUserAgent = "zestrun";   // the User-Agent of the game's web requests

// The PNG bytes of packaging/icons/zestrun-64.png.
std::string_view WindowIconPng();

}  // namespace zestrun
