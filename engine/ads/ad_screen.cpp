/*
 * Builds the ad card from canvas objects and runs its life from Present to its end. Present
 * records the new screen in the run's AdsOnScreen, and the static calls find the card through that
 * record. Update adds up unscaled time, ends a finished video, handles Escape and refreshes the
 * countdown. Clicks, the console's Finish, Dismiss and the timer all end the card through End,
 * which reports to the card's owner at most once.
 */
#include "engine/ads/ad_screen.h"

#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/color.h"
#include "engine/system/ads_on_screen.h"
#include "engine/system/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ads {
namespace {

constexpr int kSortingOrder = 1000;  // above every canvas of the game
constexpr Color kBackdrop = Color::FromBytes(12, 14, 22);
constexpr Color kCardColor = Color::FromBytes(40, 46, 72);
constexpr Color kPaper = Color::FromBytes(255, 255, 255);
constexpr Color kDim = Color::FromBytes(180, 186, 204);
constexpr Color kAction = Color::FromBytes(14, 116, 144);   // white captions read on it at 5:1
constexpr Color kPicture = Color::FromBytes(33, 158, 188);  // the ad's symbol on the dark card
constexpr Color kClose = Color::FromBytes(90, 96, 120);

GameObject* CardElement(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = parent->engine().CreateObject(name, &parent->transform());
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

Text* CardLabel(GameObject* parent, const char* name, const std::string& text, Vector2 anchor, Vector2 position,
                Vector2 size, float fontSize, Color color, bool bold) {
    auto* label = CardElement(parent, name, anchor, position, size)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    return label;
}

// Proportions follow the height: a button 140 high gets a corner radius of 70, which rounds its
// ends fully, and a caption of size 58.8.
GameObject* CardButton(GameObject* parent, const char* name, const std::string& caption, Vector2 anchor,
                       Vector2 position, Vector2 size, Color color, std::function<void()> onClick) {
    GameObject* o = CardElement(parent, name, anchor, position, size);
    auto* face = o->AddComponent<Image>();
    face->color = color;
    face->cornerRadius = size.y * 0.5f;
    o->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
    CardLabel(o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.42f, kPaper, true);
    return o;
}

// Card ids are unique in the process, not only in the run: a network's stale id never takes down another's card.
std::uint64_t& LastId() {
    static std::uint64_t id = 0;
    return id;
}

// Can be null, so each caller tests the result before using it.
AdsOnScreen* OnScreen() { return CurrentPart(&ServiceLinks::adsOnScreen); }

}  // namespace

// End does not reset `showing`, so a card that has ended may still come back from here; Showing
// also checks ended_ for that reason.
AdScreen* AdScreen::Current() {
    const AdsOnScreen* on = OnScreen();
    return on ? on->showing.get() : nullptr;
}

// On a false return the card is dropped and its onEnd never runs, so the caller has to handle the
// refusal itself.
bool AdScreen::Present(AdCard card) {
    Engine* engine = Engine::Current();
    AdsOnScreen* on = OnScreen();
    if (!ZESTRUN_ASSERT(engine && on, "an ad needs a run: make the engine with the links of an engine::Services") ||
        Showing())
        return false;
    GameObject* canvas = engine->CreateObject("AdScreen");
    engine->DontDestroyOnLoad(canvas);
    auto* layer = canvas->AddComponent<Canvas>();
    layer->sortingOrder = kSortingOrder;
    layer->screenMatchMode = engine::ScreenMatchMode::Expand;  // the whole card shows at every window shape
    layer->modal = true;                                       // the game beneath never sees a finger on the ad
    auto* backdrop = CardElement(canvas, "AdBackdrop", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Replaces the zero size given above, so that the backdrop fills the canvas.
    backdrop->GetComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<Image>()->color = kBackdrop;  // swallows every tap meant for the game

    const bool video = card.kind == AdKind::RewardedVideo;
    GameObject* body = CardElement(canvas, "AdCard", {0.5f, 0.5f}, {0, 40}, {900, 1200});
    auto* face = body->AddComponent<Image>();
    face->color = kCardColor;
    face->cornerRadius = 48;
    CardLabel(canvas, "AdBadge", "Ad \xC2\xB7 " + card.network, {0.0f, 1.0f}, {190, -80}, {340, 70}, 40, kDim, true);
    CardLabel(body, "AdTitle", video ? "Rewarded video" : "Advertisement", {0.5f, 1.0f}, {0, -150}, {820, 110}, 78,
              kPaper, true);
    CardLabel(body, "AdPicture", video ? "\xE2\x96\xB6" : "\xE2\x98\x85", {0.5f, 0.5f}, {0, 80}, {600, 420}, 300,
              kPicture, true);
    Text* countdown = CardLabel(body, "AdCountdown", "", {0.5f, 0.0f}, {0, 330}, {820, 90}, 56, kDim, false);

    // Added before the buttons because their click handlers capture a handle to it; the handle is
    // tested on each press, so a press after the screen is gone does nothing.
    auto* screen = canvas->AddComponent<AdScreen>();
    CardButton(body, "AdCallToAction", "LEARN MORE", {0.5f, 0.0f}, {0, 170}, {560, 140}, kAction, [h = Handle(screen)] {
        if (h && h->card_.onClick) h->card_.onClick();
    });
    GameObject* close = CardButton(canvas, "AdClose", video ? "CLOSE" : "\xC3\x97  CLOSE", {1.0f, 1.0f}, {-170, -80},
                                   {280, 100}, kClose, [h = Handle(screen)] {
                                       if (h) h->End(ViewerEnd::Closed);
                                   });
    // Moved only now, since the badge above still reads card.network.
    screen->card_ = std::move(card);
    screen->id_ = ++LastId();
    screen->countdown_ = countdown;
    screen->close_ = close;
    on->showing = screen;
    // Sets the first texts without waiting for an Update: with closeAfter 5 the card starts at
    // "Close in 5" and its close control is hidden.
    screen->Refresh();
    return true;
}

bool AdScreen::Showing() {
    const AdScreen* screen = Current();
    return screen && !screen->ended_;
}
AdKind AdScreen::ShowingKind() {
    const AdScreen* screen = Current();
    return screen ? screen->card_.kind : AdKind::Interstitial;
}
// Ids start at 1, so 0 cannot match a real card.
std::uint64_t AdScreen::ShowingId() { return Showing() ? Current()->id_ : 0; }
// The recorded frame keeps the claim alive after Escape has ended the card, so code that asks
// later in the same frame still sees the key as taken.
bool AdScreen::OwnsBackKey() {
    const AdsOnScreen* on = OnScreen();
    return Showing() || (on && on->backKeyFrame == Time::frameCount());
}

// Applies the viewer's limits to an end asked for from outside; on refusal the card stays up and
// `error` says why.
bool AdScreen::Finish(ViewerEnd end, std::string& error) {
    if (!Showing()) {
        error = "no ad is on screen";
        return false;
    }
    AdScreen& screen = *Current();
    const bool watched = end == ViewerEnd::Watched || end == ViewerEnd::WatchedValidated;
    if (screen.card_.kind == AdKind::Interstitial && end == ViewerEnd::WatchedUnvalidated) {
        error = "the ad on screen is an interstitial: it has no reward to validate";
        return false;
    }
    // With closeAfter 5, Closed is refused at 3 s, while Watched at 3 s passes and is reported as
    // Closed below. A video's close control is active from the start, so this does not stop it.
    if (end == ViewerEnd::Closed && screen.close_ && !screen.close_->activeSelf()) {
        error = "the interstitial's close control has not appeared yet";
        return false;
    }
    // An interstitial seen to its end is closed by the viewer.
    screen.End(screen.card_.kind == AdKind::Interstitial && watched ? ViewerEnd::Closed : end);
    return true;
}

// The id check keeps a network holding an old id from taking down a newer card.
void AdScreen::Dismiss(std::uint64_t id) {
    if (!Showing() || Current()->id_ != id) return;
    AdScreen& screen = *Current();
    // Cleared before End, which would otherwise call it with Destroyed.
    screen.card_.onEnd = nullptr;
    screen.End(ViewerEnd::Destroyed);
}

void AdScreen::Update() {
    if (ended_) return;
    shownFor_ += Time::unscaledDeltaTime();
    // Tested before Escape, so a video that reaches its length in this frame counts as watched
    // whatever key is down.
    if (card_.kind == AdKind::RewardedVideo && shownFor_ >= card_.videoSeconds) {
        End(ViewerEnd::Watched);
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        // Recorded even when the key closes nothing, and before End, whose callback may already
        // ask who owns the key.
        if (AdsOnScreen* on = OnScreen()) on->backKeyFrame = Time::frameCount();
        if (card_.kind == AdKind::Interstitial && close_ && close_->activeSelf()) {
            End(ViewerEnd::Closed);
            return;
        }
    }
    Refresh();
}

void AdScreen::Refresh() {
    const bool video = card_.kind == AdKind::RewardedVideo;
    const double left = (video ? card_.videoSeconds : card_.closeAfter) - shownFor_;
    // Rounds up, so 3.5 s left reads 4 and the count reaches 0 only when the time is up; max stops
    // a late frame from giving a negative number.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, left)));
    if (Text* text = countdown_.get())
        text->text = video ? "Reward in " + std::to_string(seconds) + " s"
                           : (left > 0.0 ? "Close in " + std::to_string(seconds) : "");
    // A video can always be closed (forfeiting the reward); an interstitial only after a while.
    if (GameObject* close = close_.get()) close->SetActive(video || left <= 0.0);
}

// The flag is set before the callback runs, so Showing is already false and onEnd may present the
// next ad at once. A second End, from the callback or a late click, returns without effect.
void AdScreen::End(ViewerEnd end) {
    if (ended_) return;
    ended_ = true;
    Destroy(gameObject());
    // Taken into a local so that the running function does not depend on the screen being
    // destroyed; a moved-from std::function has an unspecified value, hence the explicit null.
    auto onEnd = std::move(card_.onEnd);
    card_.onEnd = nullptr;
    if (onEnd) onEnd(end);
}

}  // namespace engine::ads
