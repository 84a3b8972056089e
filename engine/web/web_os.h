// WebOs: the operating-system services in a browser.
//
// Links open in a new tab (window.open with noopener: the opened page
// cannot reach back into the game). A store app link
// ("market://details?id=X") opens the store's web page, the web base set
// with setStoreWebBase, then "/store/apps/details?id=X", as on the desktop.
// A share goes to the browser's own share sheet (navigator.share, phones'
// browsers have one) and otherwise waits for the game's chooser
// (app/share_chooser.h), which copies the text to the clipboard with
// CopyText. A page cannot close its own tab: Quit is recorded and logged.
#pragma once

#include <optional>
#include <string>

#include "engine/system/os_services.h"

namespace engine {

class WebOs final : public OsBackend, public PendingShares {
public:
    bool OpenUrl(const std::string& url) override;
    void Share(const ShareRequest& request) override;
    void Quit() override;

    const ShareRequest* pendingShare() const override { return pendingShare_ ? &*pendingShare_ : nullptr; }
    void ClearPendingShare() override { pendingShare_.reset(); }

    // The app store's web address, e.g. "https://store.example"; false (with a warning) for anything else.
    bool setStoreWebBase(std::string base);
    // The page's link for `url`: itself, or a market link's store page; nullopt (logged) when it has none.
    std::optional<std::string> PageLinkFor(const std::string& url) const;

    // Puts a text on the clipboard (navigator.clipboard); false when the browser has none for this page.
    static bool CopyText(const std::string& text);

private:
    std::string storeWebBase_;
    std::optional<ShareRequest> pendingShare_;
};

}  // namespace engine
