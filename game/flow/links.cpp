/*
 * Sends the player out to the store, the privacy page or the share sheet. Links go through Open,
 * which falls back to a toast, while sharing goes straight to the system. RateUs also works on the
 * menus and the progress, and does nothing when either is missing.
 */
#include "game/flow/links.h"

#include "engine/core/assert.h"
#include "engine/system/os_services.h"
#include "game/audio/sound_manager.h"
#include "game/flow/menus.h"
#include "game/state/event_log.h"
#include "game/state/progress.h"
#include "game/ui/toast_script.h"

namespace zestrun {
namespace {

std::string MarketPage() { return "market://details?id=" + engine::OsServices::applicationIdentifier(); }

}  // namespace

std::string Links::storeURL() const {
    return storeWebBase + "/store/apps/details?id=" + engine::OsServices::applicationIdentifier();
}

void Links::Open(const std::string& url) const {
    if (!engine::OsServices::OpenURL(url) && toast) toast->showToastAnim(std::string(kLinkFailedToast));
}

void Links::RateUs() {
    if (!ZESTRUN_ASSERT(menus && progress, "the links are not wired: AddGameParts (game/flow/game_parts.h) hands them"))
        return;
    LogEvent("Rateus Clicked");
    if (sound) sound->PlayButtonClick();
    // Menus::CheckForRatings opens the popup only while Rated() is 0, so the rating is recorded
    // before the player leaves for the store.
    progress->setRated(1);
    menus->CloseRateUSPanel();
    Open(MarketPage());
}

void Links::OpenPrivacyPolicy() {
    if (sound) sound->PlayButtonClick();
    Open(privacyPolicyUrl);
}

void Links::OpenTermsAndCondition() { Open(MarketPage()); }

void Links::OnShare() {
    LogEvent("Game Shared");
    engine::OsServices::Share({
        .text = "Download Zestrun ,  It's Awesome.\nPlay With Colors, " + storeURL(),
        .subject = "",
        .mimeType = "text/plain",
        .chooserTitle = "Select sharing app",
    });
}

}  // namespace zestrun
