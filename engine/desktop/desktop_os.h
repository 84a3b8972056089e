// DesktopOs: the operating-system services on a Linux desktop.
//
// Links open in the system's browser through xdg-open, started with the link
// as its one argument (fork and exec, never a shell: the link is outside
// input). Its standard input comes from /dev/null and its standard output
// goes to standard error, so it can neither eat the console's commands nor
// write into the console's answers. A desktop has no app store, so store
// app links ("market://details?id=X") open the store's web page instead:
// the web base set with setStoreWebBase, then "/store/apps/details?id=X".
// The share sheet is an in-game chooser drawn by the window; this backend
// keeps the request for it. Quit is recorded for the window's loop.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/system/os_services.h"

namespace engine {

class DesktopOs final : public OsBackend, public PendingShares {
public:
    DesktopOs() = default;
    ~DesktopOs() override;
    DesktopOs(const DesktopOs&) = delete;
    DesktopOs& operator=(const DesktopOs&) = delete;

    bool OpenUrl(const std::string& url) override;
    void Share(const ShareRequest& request) override;
    void Quit() override;

    // The app store's web address, e.g. "https://store.example" (an http or
    // https link; a trailing '/' is dropped). False, with a warning, otherwise.
    bool setStoreWebBase(std::string base);
    const std::string& storeWebBase() const { return storeWebBase_; }
    // The program that opens links: "xdg-open" unless set (looked up in PATH).
    void setOpener(std::string program) { opener_ = std::move(program); }

    // The link a store app link maps to; nullopt (with a log line) when it cannot open here.
    std::optional<std::string> DesktopLinkFor(const std::string& url) const;

    const ShareRequest* pendingShare() const override { return pendingShare_ ? &*pendingShare_ : nullptr; }
    void ClearPendingShare() override { pendingShare_.reset(); }  // the chooser was closed
    bool quitRequested() const { return quitRequested_; }

    // Blocks until every opener started so far has ended (tests, shutdown).
    void WaitForOpeners();

private:
    bool Launch(const std::string& url);
    void ReapFinished();  // without blocking; logs an opener that failed

    std::string storeWebBase_;
    std::string opener_ = "xdg-open";
    std::vector<pid_t> children_;  // openers not yet reaped
    std::optional<ShareRequest> pendingShare_;
    bool quitRequested_ = false;
};

}  // namespace engine
