#include "engine/desktop/desktop_os.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kStoreAppPrefix = "//details?id=";  // after "market:"
constexpr std::string_view kStorePagePath = "/store/apps/details?id=";
constexpr std::size_t kLinkShown = 96;    // links are cut to this in the log
constexpr std::size_t kShareShown = 200;  // and shared texts to this

// How a reaped opener ended, for its log line; empty when it went well.
std::string Failure(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
    return {};
}

}  // namespace

DesktopOs::~DesktopOs() {
    // Never wait here: some openers stay until the browser is closed.
    ReapFinished();
}

bool DesktopOs::setStoreWebBase(std::string base) {
    while (base.ends_with('/')) base.pop_back();
    const std::string scheme = OsServices::SchemeOf(base);
    const bool web = scheme == "https" || scheme == "http";
    if (!web || !OsServices::IsAllowedUrl(base) || base.find_first_of("?#") != std::string::npos) {
        LogWarning("OS", "the store web address '" + LogSafe(base, kLinkShown) +
                             "' is not an http(s) address without '?' or '#' (e.g. https://store.example); "
                             "market links stay closed on the desktop");
        return false;
    }
    storeWebBase_ = std::move(base);
    return true;
}

std::optional<std::string> DesktopOs::DesktopLinkFor(const std::string& url) const {
    const std::string scheme = OsServices::SchemeOf(url);
    if (scheme != "market") return url;
    const std::string_view rest = std::string_view(url).substr(scheme.size() + 1);
    if (!rest.starts_with(kStoreAppPrefix) || rest.size() == kStoreAppPrefix.size()) {
        Log("OS", "only market://details?id=... links can open on the desktop, not '" + LogSafe(url, kLinkShown) + "'");
        return std::nullopt;
    }
    if (storeWebBase_.empty()) {
        Log("OS", "market links cannot open on the desktop: no store web address is set (setStoreWebBase)");
        return std::nullopt;
    }
    return storeWebBase_ + std::string(kStorePagePath) + std::string(rest.substr(kStoreAppPrefix.size()));
}

bool DesktopOs::OpenUrl(const std::string& url) {
    // Checked again here: this backend may be called directly, and a mapped link is new text.
    if (!OsServices::IsAllowedUrl(url)) {
        LogWarning("OS", "refused to open a link with scheme '" + LogSafe(OsServices::SchemeOf(url), 32) + "'");
        return false;
    }
    const std::optional<std::string> link = DesktopLinkFor(url);
    if (!link) return false;
    if (!OsServices::IsAllowedUrl(*link)) {
        LogWarning("OS", "the store page link '" + LogSafe(*link, kLinkShown) + "' is not a valid link");
        return false;
    }
    if (!Launch(*link)) return false;
    Log("OS", "opening " + LogSafe(*link, kLinkShown));
    return true;
}

bool DesktopOs::Launch(const std::string& url) {
    ReapFinished();
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a forked child of a threaded process.
    std::string program = opener_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};

    // The child writes errno here when exec fails; a successful exec closes it empty.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) {
        LogWarning("OS", std::string("cannot open a link: pipe failed: ") + std::strerror(errno));
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        const int err = errno;
        close(report[0]);
        close(report[1]);
        LogWarning("OS", std::string("cannot open a link: fork failed: ") + std::strerror(err));
        return false;
    }
    if (pid == 0) {
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull > STDIN_FILENO) {
            dup2(devNull, STDIN_FILENO);
            close(devNull);
        }
        dup2(STDERR_FILENO, STDOUT_FILENO);
        // The game's own files (store, analytics) are none of the browser's business.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execvp(argv[0], argv);
        const int err = errno;
        [[maybe_unused]] const ssize_t written = write(report[1], &err, sizeof err);
        _exit(127);
    }
    close(report[1]);
    int childErrno = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &childErrno, sizeof childErrno);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof childErrno)) {
        waitpid(pid, nullptr, 0);
        LogWarning("OS", "cannot start '" + LogSafe(opener_) + "' to open a link: " + std::strerror(childErrno) +
                             " (install xdg-utils, or set another opener)");
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopOs::ReapFinished() {
    std::erase_if(children_, [this](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) return false;  // still running
        if (done == pid) {
            const std::string failure = Failure(status);
            if (!failure.empty()) LogWarning("OS", "the link opener '" + LogSafe(opener_) + "' " + failure);
        }
        return true;  // ended, or not our child any more
    });
}

void DesktopOs::WaitForOpeners() {
    for (const pid_t pid : children_) {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done == pid) {
            const std::string failure = Failure(status);
            if (!failure.empty()) LogWarning("OS", "the link opener '" + LogSafe(opener_) + "' " + failure);
        }
    }
    children_.clear();
}

void DesktopOs::Share(const ShareRequest& request) {
    Log("OS", "share (" + LogSafe(request.mimeType) + ", \"" + LogSafe(request.chooserTitle) +
                  "\"): " + LogSafe(request.text, kShareShown));
    pendingShare_ = request;
}

void DesktopOs::Quit() {
    Log("OS", "quit requested");
    quitRequested_ = true;
}

}  // namespace engine
