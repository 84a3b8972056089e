// An X server of the test's own under Xvfb, stopped with the object. Xvfb
// picks a display number nobody uses and tells it through -displayfd, so
// tests running side by side never share (or fight over) a display.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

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

private:
    std::string screen_;
    pid_t pid_ = 0;
    std::string display_;
};

}  // namespace testing_support
