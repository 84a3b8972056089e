// Links: the store page, the rating, the share and the privacy policy.
//
// The addresses come from the settings (assets/settings.json), handed in by the scene builder. Where nothing can
// open a link (no browser on this machine, say) the toast tells the player so, instead of a tap that does nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace zestrun {

class Menus;
class Progress;
class SoundManager;
class ToastScript;

class Links final : public engine::Cloneable<Links> {
public:
    std::string storeWebBase;      // the store's web address, before "/store/apps/details?id="
    std::string privacyPolicyUrl;  // the privacy policy page
    engine::Handle<Menus> menus;
    engine::Handle<Progress> progress;
    engine::Handle<ToastScript> toast;
    engine::Handle<SoundManager> sound;  // the clicks; handed by the scene builder

    std::string storeURL() const;  // the game's page in the store, on the web
    void RateUs();
    void OpenPrivacyPolicy();
    void OpenTermsAndCondition();
    void OnShare();

private:
    void Open(const std::string& url) const;
};

}  // namespace zestrun
