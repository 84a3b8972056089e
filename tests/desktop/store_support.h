// Helpers of the store and data-folder tests: fresh folders, files, a store
// opened or failed, and bodies run in a forked child (for locks held by
// another process, killed games and permissions root would bypass).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/desktop/sqlite_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace store_support {

namespace fs = std::filesystem;
using engine::SqliteStore;

constexpr int kSkipCode = 77;  // a child's exit code for "this case cannot be made here"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

inline fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

inline std::unique_ptr<SqliteStore> OpenOrFail(const fs::path& file) {
    std::string error;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, error);
    EXPECT_NE(store, nullptr) << error;
    EXPECT_EQ(store != nullptr, error.empty()) << error;
    return store;
}

// What a forked child reported.
struct ChildResult {
    int exitCode = -1;   // -1 when it did not exit normally
    int signal = 0;      // the signal that ended it, 0 when it exited
    std::string output;  // what the body wrote to `out`
};

// Runs `body` in a forked child (which ends with _exit, never returning into
// the test runner) and waits for it.
inline ChildResult RunInChild(const std::function<int(std::string& out)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        int code = 99;
        try {
            code = body(out);
        } catch (const std::exception& e) {
            out = std::string("exception: ") + e.what();
        }
        const char* bytes = out.data();
        std::size_t left = out.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], bytes, left);
            if (n <= 0) break;
            bytes += n;
            left -= static_cast<std::size_t>(n);
        }
        _exit(code);
    }
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    return result;
}

// Like RunInChild, but the child first gives up root (to "nobody") so that
// file permissions apply to it; it exits with kSkipCode when it cannot.
inline ChildResult RunUnprivileged(const std::function<int(std::string& out)>& body) {
    return RunInChild([&](std::string& out) {
        if (geteuid() == 0) {
            const gid_t nobodyGroup = 65534;
            const uid_t nobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 || setuid(nobody) != 0) {
                out = "cannot drop root privileges here";
                return kSkipCode;
            }
        }
        return body(out);
    });
}

// Another running instance of the game: a separate process that opens the
// store, writes one key, and keeps the store open until Release().
class OtherInstance {
public:
    explicit OtherInstance(const fs::path& file) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            engine::SetLogToStderr(false);
            std::string error;
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, error);
            if (store != nullptr) store->SetInt("OtherInstance", 1);
            const char answer = store != nullptr ? 'R' : 'E';
            (void)!write(ready[1], &answer, 1);
            char byte = 0;
            while (read(release[0], &byte, 1) > 0) {
            }  // until the test closes its end
            store.reset();
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char answer = 0;
        holding_ = read(ready[0], &answer, 1) == 1 && answer == 'R';
        close(ready[0]);
    }
    ~OtherInstance() { Release(); }
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

    bool holding() const { return holding_; }

    // Lets the other instance close its store and exit, and waits for it.
    void Release() {
        if (releaseFd_ < 0) return;
        close(releaseFd_);
        releaseFd_ = -1;
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool holding_ = false;
};

// Sets or unsets an environment variable for the scope, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace store_support
