/*
 * Passes the game's link, share and clipboard requests to browser calls made through small
 * JavaScript functions. OpenUrl first has PageLinkFor turn a market link into a web address, which
 * needs a base accepted earlier by setStoreWebBase. Share falls back to a stored pending request
 * when the share sheet cannot take it. Sharing and copying finish later in the browser, so their
 * immediate results say only whether the request was started.
 */
#include "engine/web/web_os.h"

#include <emscripten.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kStoreAppPrefix = "//details?id=";  // after "market:"
constexpr std::string_view kStorePagePath = "/store/apps/details?id=";
constexpr std::size_t kLinkShown = 96;
constexpr std::size_t kShareShown = 200;

// With noopener the browser answers null even when it opened the tab, so there is nothing to return.
EM_JS(void, engine_web_open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// 1 when the browser's share sheet took the request (its answer comes later and is only logged).
EM_JS(int, engine_web_share_sheet, (const char* title, const char* text), {
    if (!navigator.share) return 0;
    const data = {title : UTF8ToString(title), text : UTF8ToString(text)};
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    navigator.share(data).catch(function(e) { console.log("OS: the share sheet closed: " + e.name); });
    return 1;
});

// The write is asynchronous: 1 means it was started, and a later refusal reaches only the browser
// console.
EM_JS(int, engine_web_copy_text, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn("OS: WARNING: the clipboard refused the text: " + e.name);
    });
    return 1;
});

}  // namespace

// Trailing slashes go because kStorePagePath starts with one. A '?' or '#' is refused since the
// path appended later would land in the query or fragment. A refused base leaves the earlier one
// in place.
bool WebOs::setStoreWebBase(std::string base) {
    while (base.ends_with('/')) base.pop_back();
    const std::string scheme = OsServices::SchemeOf(base);
    if ((scheme != "https" && scheme != "http") || !OsServices::IsAllowedUrl(base) ||
        base.find_first_of("?#") != std::string::npos) {
        LogWarning("OS", "the store web address '" + LogSafe(base, kLinkShown) +
                             "' is not an http(s) address without '?' or '#'; market links stay closed in the page");
        return false;
    }
    storeWebBase_ = std::move(base);
    return true;
}

std::optional<std::string> WebOs::PageLinkFor(const std::string& url) const {
    const std::string scheme = OsServices::SchemeOf(url);
    if (scheme != "market") return url;
    // Skips the scheme and its colon, leaving "//details?id=X" to compare with the prefix.
    const std::string_view rest = std::string_view(url).substr(scheme.size() + 1);
    // Only app detail links with a non-empty id are translated, and only once a base is set.
    if (!rest.starts_with(kStoreAppPrefix) || rest.size() == kStoreAppPrefix.size() || storeWebBase_.empty()) {
        Log("OS", "the market link '" + LogSafe(url, kLinkShown) + "' has no web page to open here");
        return std::nullopt;
    }
    return storeWebBase_ + std::string(kStorePagePath) + std::string(rest.substr(kStoreAppPrefix.size()));
}

bool WebOs::OpenUrl(const std::string& url) {
    const std::optional<std::string> link = PageLinkFor(url);
    if (!link) return false;
    Log("OS", "opening " + LogSafe(*link, kLinkShown) + " in a new tab");
    engine_web_open_tab(link->c_str());
    return true;
}

void WebOs::Share(const ShareRequest& request) {
    Log("OS", "share (" + LogSafe(request.mimeType) + ", \"" + LogSafe(request.chooserTitle) +
                  "\"): " + LogSafe(request.text, kShareShown));
    // The sheet gets the subject as its title; the chooser title and MIME type are only logged on
    // this path. Once the sheet has taken the request, closing it does not bring up the chooser.
    if (engine_web_share_sheet(request.subject.c_str(), request.text.c_str())) return;
    // One request is held at a time, so a newer one replaces it.
    pendingShare_ = request;  // no share sheet in this browser: the game's chooser shows it
}

void WebOs::Quit() { Log("OS", "quit requested: a page cannot close its tab, so the game stays open"); }

bool WebOs::CopyText(const std::string& text) {
    if (engine_web_copy_text(text.c_str())) return true;
    LogWarning("OS", "this browser offers the page no clipboard");
    return false;
}

}  // namespace engine
