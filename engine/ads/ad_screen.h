// AdScreen: the full-screen card a shown ad puts over the game.
//
// On a phone the ad SDK opens its own activity over the game; here the
// network puts a card on a canvas above every other (sorting order 1000), so
// nothing under it can be pressed while it shows. It is built of engine UI
// objects, drawn by the window's painter and pressed headless with `tap`:
//   AdScreen        the canvas; a full-screen backdrop that swallows taps
//   AdTitle         what plays ("Rewarded video", "Advertisement")
//   AdCountdown     "Reward in 12 s" while a video plays; "Close in 3" before
//                   an interstitial's close control appears
//   AdCallToAction  "LEARN MORE": a click on the ad
//   AdClose         closes the ad; on a rewarded video before its end this
//                   forfeits the reward
// A rewarded video ends by itself when its length has played. The card
// counts real seconds, and game time keeps its scale while the card shows,
// as on a phone where the game's clock does not know about the ad activity.
// One ad shows at a time; the card survives scene loads until it ends. Which
// card is up is the run's (AdsOnScreen, kept by engine::Services): an engine
// made without services shows no ad.
// The back key (Escape) belongs to the ad while it shows, as it belongs to
// the ad's activity on a phone: it closes an interstitial once its close
// control is up and is ignored otherwise; the game under it never sees it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}

namespace engine::ads {

enum class AdKind { RewardedVideo, Interstitial };

// How the viewer left the ad.
enum class ViewerEnd {
    Watched,             // played to the end (the network decides whether the server validates it)
    WatchedValidated,    // played to the end, and the server validates the reward (the console's `ad watch`)
    WatchedUnvalidated,  // played to the end, and the server does not validate the reward
    Closed,              // closed with the close control (a video before its end: no reward)
    Destroyed,           // the ad's activity went away without a close
};

struct AdCard {
    AdKind kind = AdKind::Interstitial;
    std::string network;                   // shown on the card, e.g. "Audience"
    double videoSeconds = 15;              // a rewarded video's length
    double closeAfter = 5;                 // an interstitial's close control appears after this
    std::function<void(ViewerEnd)> onEnd;  // once, when the card goes
    std::function<void()> onClick;         // each press of the call to action
};

class AdScreen final : public Cloneable<AdScreen, Behaviour> {
public:
    // Puts the card up; false (and nothing shown) when another ad covers the screen.
    static bool Present(AdCard card);
    static bool Showing();
    static AdKind ShowingKind();  // valid while Showing()
    // The viewer ends the ad on screen (the console's `ad watch|close|...`);
    // false with a reason when nothing shows or the end does not fit the ad.
    static bool Finish(ViewerEnd end, std::string& error);
    // Takes the card down without telling anyone (its ad was disposed).
    static void Dismiss(std::uint64_t id);
    static std::uint64_t ShowingId();  // 0 when nothing shows
    // Whether this frame's back key is the ad's: one shows, or one took the key and closed this frame.
    static bool OwnsBackKey();

    void Update() override;

private:
    void End(ViewerEnd end);
    void Refresh();

    static AdScreen* Current();  // the card up in the current run, or null
    AdCard card_;
    std::uint64_t id_ = 0;
    double shownFor_ = 0.0;  // real seconds on screen
    bool ended_ = false;
    Handle<Text> countdown_;
    Handle<GameObject> close_;
};

}  // namespace engine::ads
