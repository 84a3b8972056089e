// Data folder: where a game keeps its database on a Linux desktop.
//
// Follows the XDG base directory rules: $XDG_DATA_HOME/FOLDER when
// XDG_DATA_HOME is set to an absolute path (a relative one is ignored, as the
// rules say), else $HOME/.local/share/FOLDER, where the application names
// FOLDER (the engine knows no game). The app creates the folder with
// EnsureDataDir before it opens StoreFile() with SqliteStore::Open.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/folder or $HOME/.local/share/folder; empty when neither HOME nor a user entry gives a home.
std::filesystem::path DefaultDataDir(std::string_view folder);

// Creates `dir` and its parents if needed; false and a one-line `error` when it is not a writable folder.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

// The database file inside a data folder: dataDir / "NAME.db".
std::filesystem::path StoreFile(const std::filesystem::path& dataDir, std::string_view name);

}  // namespace engine
