// An X server of the test's own under Xvfb, stopped with the object. Xvfb
// picks a display number nobody uses and tells it through -displayfd, so
// tests running side by side never share (or fight over) a display.
//
// Every window test starts the same way: ZESTRUN_START_XVFB(server) skips
// the test where Xvfb is not installed and fails it where the server does
// not start; server.GameEnv() is what the game runs with on that display
// (the X11 video driver, OpenAL's null device). WindowGame (window_game.h)
// runs the game on one.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

// Xvfb's path, empty when it is not installed.
inline std::string FindXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/Xvfb";
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

class XServer {
public:
    // `screen` is Xvfb's screen, e.g. "1280x1024x24".
    explicit XServer(std::string screen = "1280x1024x24") : screen_(std::move(screen)) {}
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Start(std::string& error) {
        const std::string xvfb = FindXvfb();
        int fds[2];
        if (pipe(fds) != 0) {
            error = "no pipe for Xvfb's display number";
            return false;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            freopen("/dev/null", "w", stderr);
            freopen("/dev/null", "w", stdout);
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen_.c_str(), "-nolisten",
                  "tcp", nullptr);
            _exit(127);
        }
        close(fds[1]);
        pid_ = pid;
        std::string number;
        char c = 0;
        // Xvfb writes the number and a newline once it accepts connections; EOF means it failed.
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            error = "Xvfb did not start (it reported no display number)";
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    ~XServer() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }
    // The environment a game's window opens with on this server, and sound that goes nowhere.
    std::vector<std::string> GameEnv() const {
        return {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null"};
    }

private:
    std::string screen_;
    pid_t pid_ = 0;
    std::string display_;
};

}  // namespace testing_support

// The prologue of a window test: skipped without Xvfb, failed when `server` does not start.
#define ZESTRUN_START_XVFB(server)                                                                    \
    do {                                                                                              \
        if (::testing_support::FindXvfb().empty())                                                    \
            GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): the window is not tested"; \
        std::string xvfbError;                                                                        \
        ASSERT_TRUE((server).Start(xvfbError)) << xvfbError;                                          \
    } while (false)
