// Data folder: where a game keeps its database on a Linux desktop.
//
// Follows the XDG base directory rules: $XDG_DATA_HOME/FOLDER when
// XDG_DATA_HOME is set to an absolute path (a relative one is ignored, as the
// rules say), else $HOME/.local/share/FOLDER, where the application names
// FOLDER (the engine knows no game). The app creates the folder with
// EnsureDataDir before it opens StoreFile() with SqliteStore::Open.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/folder or $HOME/.local/share/folder; empty when neither HOME nor a user entry gives a home.
std::filesystem::path DefaultDataDir(std::string_view folder);

// $XDG_CACHE_HOME/`appFolder` (an absolute XDG_CACHE_HOME) or $HOME/.cache/`appFolder`: what the game can make
// again, like its shader cache; empty without a home.
std::filesystem::path DefaultCacheDir(std::string_view appFolder);

// Creates `dir` and its parents if needed; false and a one-line `error` when it is not a writable folder.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

// The database file inside a data folder: dataDir / "NAME.db".
std::filesystem::path StoreFile(const std::filesystem::path& dataDir, std::string_view name);

// The data folder held by one game: an exclusive flock() on the folder itself,
// taken at once or not at all, so that of two games started on one folder at
// the same moment exactly one runs. The application holds it for its whole
// life, across restarts, which close and reopen the store inside it.
class DataDirLock final {
public:
    // The lock, or nullptr and a one-line `error` ("DIR/NAME.db is in use by another GAME process ...", as the
    // store says it).
    static std::unique_ptr<DataDirLock> Take(const std::filesystem::path& dir, std::string& error,
                                             std::string_view name, std::string_view game);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

private:
    DataDirLock(std::filesystem::path dir, int fd) : dir_(std::move(dir)), fd_(fd) {}

    std::filesystem::path dir_;
    int fd_ = -1;
};

}  // namespace engine
