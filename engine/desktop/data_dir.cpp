/*
 * Chooses the data and cache folders from the environment, makes the data folder usable and locks
 * it for one process. A missing home travels as an empty path, which EnsureDataDir turns into a
 * readable error. The lock opens an existing folder and creates none, so EnsureDataDir has to
 * succeed first. Error texts are written on failure only.
 */
#include "engine/desktop/data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kElsewhere = "or set XDG_DATA_HOME to another folder";

// The first part of `dir` (walking down from its root) that exists and is not a folder; empty when none.
fs::path FileInTheWay(const fs::path& dir) {
    fs::path prefix;
    for (const fs::path& part : dir) {
        prefix /= part;
        std::error_code ec;
        const fs::file_status status = fs::status(prefix, ec);
        // Nothing can exist below a missing part, so the walk ends. A part that cannot be examined
        // also gives an empty result, and the caller then reports the system's own message.
        if (ec || !fs::exists(status)) return {};
        if (!fs::is_directory(status)) return prefix;
    }
    return {};
}

fs::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    // No HOME (a bare service environment): the user's entry still names one.
    const passwd* user = getpwuid(getuid());
    // The entry belongs to the C library and may be overwritten by a later lookup; the returned
    // path holds its own copy.
    if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] != '\0') return user->pw_dir;
    return {};
}

}  // namespace

fs::path DefaultDataDir(std::string_view folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / folder;
    const fs::path home = HomeDir();
    if (home.empty()) return {};
    return home / ".local" / "share" / folder;
}

fs::path DefaultCacheDir(std::string_view appFolder) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / appFolder;
    const fs::path home = HomeDir();
    if (home.empty()) return {};
    return home / ".cache" / appFolder;
}

bool EnsureDataDir(const fs::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data folder: HOME is not set; set HOME, or XDG_DATA_HOME to an absolute folder";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The result of create_directories is ignored because it is also false when the folder already
    // exists. If creation failed, the second test is skipped and its error code survives for the
    // message below.
    if (!ec && fs::is_directory(dir, ec)) {
        // Creating files in a folder takes both write and search permission.
        if (access(dir.c_str(), W_OK | X_OK) == 0) return true;
        error = "the data folder " + dir.string() + " is not writable (" + std::strerror(errno) +
                "): make it writable, " + kElsewhere;
        return false;
    }
    const fs::path blocker = FileInTheWay(dir);
    if (!blocker.empty()) {
        error = "cannot create the data folder " + dir.string() + ": " + blocker.string() +
                " is a file, not a folder; move it aside, " + kElsewhere;
    } else {
        error = "cannot create the data folder " + dir.string() + ": " + ec.message() +
                "; make its parent folder writable, " + kElsewhere;
    }
    return false;
}

// Appends the ending instead of replacing an extension, so a dot in the name survives: "v1.2"
// becomes "v1.2.db".
fs::path StoreFile(const fs::path& dataDir, std::string_view name) { return dataDir / (std::string(name) + ".db"); }

std::unique_ptr<DataDirLock> DataDirLock::Take(const fs::path& dir, std::string& error, std::string_view name,
                                               std::string_view game) {
    // Read access is enough for flock. The lock belongs to the open description, which a forked
    // child shares, so close-on-exec keeps a launched program from holding it after the game
    // exits.
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data folder " + dir.string() + " (" + std::strerror(errno) + "): make it readable, " +
                kElsewhere;
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        close(fd);
        error = why == EWOULDBLOCK ? StoreFile(dir, name).string() + " is in use by another " + std::string(game) +
                                         " process: quit the other instance of the game (or wait for it to exit), "
                                         "then start again"
                                   : "cannot lock the data folder " + dir.string() + " (" + std::strerror(why) + ")";
        return nullptr;
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(dir, fd));
}

// Closing the descriptor gives up the lock without an explicit unlock; the kernel does the same
// when the process dies, so a crash leaves no stale lock.
DataDirLock::~DataDirLock() { close(fd_); }

}  // namespace engine
