// Operating-system services the game asks for: open a link, the application
// identifier, quit, and the share sheet.
//
// Links are outside input (the store link, remote values), so only the
// schemes https, http and market are opened; any other is refused and
// logged. The desktop backend opens links with the system's browser and
// shows the share sheet as an in-game chooser; without a backend (headless,
// the null twin) the links that would have been opened are recorded.
//
// The state is the current engine's OsState, owned by its application's
// Services, so each run (a restart too) starts with empty records. With no
// state (no engine, or an engine made without services) a link that passes
// the check counts as opened, and nothing is kept.
//
// An allowed link: a scheme of https, http or market in any case, then ':';
// no space and no control character anywhere; http and https need "//" and
// a host (no user name before it: "https://store.example@evil.example" is
// refused); market needs something after the colon.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ShareRequest {
    std::string text;
    std::string subject;
    std::string mimeType;
    std::string chooserTitle;
};

class OsBackend {
public:
    virtual ~OsBackend() = default;
    // The scheme is already checked. True when the link went to the platform's opener; false when nothing
    // could open it here (no opener, or no page for it on this platform).
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Share(const ShareRequest& request) = 0;
    virtual void Quit() = 0;
};

// A platform without a share sheet of its own (a desktop, a browser without navigator.share) keeps the request
// here for the game's own chooser (app/share_chooser.h), which shows it and clears it when closed.
class PendingShares {
public:
    virtual ~PendingShares() = default;
    virtual const ShareRequest* pendingShare() const = 0;  // null when none waits
    virtual void ClearPendingShare() = 0;
};

// One run's operating-system state, reached through OsServices.
struct OsState {
    static constexpr std::size_t kRecordLimit = 1000;  // links kept for TakeOpenedUrls; older ones are dropped

    OsBackend* backend = nullptr;  // null: the headless recorder; not owned, it outlives the run
    std::string applicationId;
    std::vector<std::string> openedUrls;  // without a backend, since the last TakeOpenedUrls
    std::optional<ShareRequest> lastShare;
    bool quitRequested = false;
};

struct OsServices {
    static constexpr std::size_t kRecordLimit = OsState::kRecordLimit;

    // A package name ("com.maker.game": dot-separated words of letters, digits,
    // '_' and '-', each starting with a letter), since it goes into links.
    // False, with a warning, for anything else; the previous one is kept.
    static bool SetApplicationId(std::string id);

    static const std::string& applicationIdentifier();
    // Opens https, http and market links; refuses (and logs) anything else. True when opened; false when
    // refused or when nothing on this platform could open it.
    static bool OpenURL(std::string_view url);
    static bool IsAllowedUrl(std::string_view url);
    // The lower-cased scheme before the first ':' ("" when there is none or it is malformed).
    static std::string SchemeOf(std::string_view url);
    static void Share(const ShareRequest& request);
    static void Quit();

    // What the headless recorder saw; Share and Quit are recorded with a backend too.
    static std::vector<std::string> TakeOpenedUrls();  // since the previous call
    static const ShareRequest* lastShare();            // null when nothing was shared
    static bool quitRequested();
};

// Outside text made fit for one log line: control characters escaped ("\n",
// "\x01"), cut to at most `maxBytes` bytes of the original (never inside a
// UTF-8 character) with "..." added when cut.
std::string LogSafe(std::string_view text, std::size_t maxBytes = 64);

}  // namespace engine
