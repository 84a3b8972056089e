// Every screen and popup as a player meets them, laid out (headless) at the
// phone and desktop shapes the game runs at: nothing leaves the window or
// its card, nothing covers what it should not, and every text reads against
// what lies behind it in every colour theme.
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/ui/contrast.h"
#include "flow/game_harness.h"
#include "flow/ui_walk.h"
#include "game/ui/popup.h"
#include "game/ui/toast_script.h"

namespace zestrun::flow_test {
namespace {

using engine::Rect;

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {
    {"9:16 portrait", 540, 960},   {"9:19.5 portrait", 540, 1170}, {"9:21 portrait", 540, 1260},
    {"16:9 landscape", 1280, 720}, {"4:3 landscape", 1024, 768},
};

constexpr float kSlackUnits = 0.5f;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlackUnits && inner.y >= outer.y - kSlackUnits &&
           inner.x + inner.width <= outer.x + outer.width + kSlackUnits &&
           inner.y + inner.height <= outer.y + outer.height + kSlackUnits;
}

bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 1.0f && h > 1.0f;
}

std::string Describe(const Drawn& d) {
    std::ostringstream s;
    s << "'" << d.object->name() << "'" << (d.text ? " (text)" : "") << " at " << d.rect.x << "," << d.rect.y
      << " size " << d.rect.width << "x" << d.rect.height;
    return s.str();
}

// A layer drawn to cover everything before it: a popup or a screen over a full-screen backdrop, or the
// toast, a passing message over whatever is on screen.
bool Covers(const engine::GameObject& layer, const Rect& screen) {
    if (layer.GetComponent<Popup>() || layer.GetComponent<ToastScript>()) return true;
    const auto* image = layer.GetComponent<engine::Image>();
    return image && image->color.a > 0.5f && Inside(screen, engine::WorldRectOf(layer));
}

// Pairs drawn one on the other on purpose: the countdown sits on its disc.
bool Decoration(const Drawn& a, const Drawn& b) {
    return a.object->name() == "CountDownDisc" && b.object->name() == "CountDown";
}

// The nearest element above `d` that paints a face: its card, its button, its plate.
const Drawn* Holder(const std::vector<Drawn>& drawn, const Drawn& d) {
    const Drawn* best = nullptr;
    for (const Drawn& other : drawn)
        if (other.image && other.object != d.object && other.object != d.layer && IsWithin(*d.object, *other.object))
            if (!best || IsWithin(*other.object, *best->object)) best = &other;
    return best;
}

void CheckLayout(const engine::Engine& engine, const std::string& screen) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(screen + " at " + shape.name);
        engine::Canvas::SetScreenSize(shape.width, shape.height);
        const std::vector<Drawn> drawn = WalkInterface(engine);
        ASSERT_FALSE(drawn.empty());
        // For each element, the last backdrop of a covering layer drawn at or before it.
        std::vector<std::ptrdiff_t> lastCover(drawn.size(), -1);
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const Drawn& d = drawn[k];
            const bool cover = d.object == d.layer && Covers(*d.layer, d.canvas->rect());
            lastCover[k] = cover ? static_cast<std::ptrdiff_t>(k) : k > 0 ? lastCover[k - 1] : -1;
        }
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Drawn& a = drawn[i];
            if (a.scrolled) continue;  // clipped to its list
            const Rect window = a.canvas->rect();
            EXPECT_TRUE(Inside(a.rect, window)) << Describe(a) << " leaves the window";
            if (const Drawn* holder = Holder(drawn, a)) {
                EXPECT_TRUE(Inside(a.rect, holder->rect)) << Describe(a) << " leaves " << Describe(*holder);
            }
            if (a.object == a.layer && Covers(*a.layer, window)) continue;  // a backdrop lies under what follows
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const Drawn& b = drawn[j];
                if (b.scrolled || b.object == a.object || IsWithin(*b.object, *a.object) ||
                    IsWithin(*a.object, *b.object) || Decoration(a, b))
                    continue;
                if (b.layer != a.layer && Covers(*b.layer, b.canvas->rect())) continue;
                if (lastCover[j] > static_cast<std::ptrdiff_t>(i)) continue;  // a backdrop lies between them
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << Describe(a) << " and " << Describe(b) << " overlap";
            }
        }
    }
    engine::Canvas::SetScreenSize(1080, 1920);
}

// Large text is at least 14 points bold or 18 points: on a phone 1080 pixels wide, three canvas units
// make a point and a third (one CSS pixel), so 56 units bold or 72 units.
float Needed(const engine::Text& t) {
    if (t.icon) return engine::kLargeTextContrast;  // a symbol: the contrast of a graphic
    const bool large = (t.bold && t.fontSize >= 56.0f) || t.fontSize >= 72.0f;
    return large ? engine::kLargeTextContrast : engine::kTextContrast;
}

void CheckContrast(const engine::Engine& engine, const std::string& screen) {
    const ThemePainter& gm = *LivePart<ThemePainter>();
    std::vector<ColorRow> themes = gm.ColorCombinations;
    themes.push_back(gm.TestColorCombination);
    const std::vector<Drawn> drawn = WalkInterface(engine);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& t = drawn[i];
        if (!t.text || t.alpha < 0.5f) continue;
        const engine::Color fill = t.text->color;
        for (std::size_t row = 0; row < themes.size(); ++row) {
            const ColorRow& theme = themes[row];
            for (const float index : {theme.x, theme.y, theme.z, theme.w}) {
                // What lies behind the text's middle: the world in this theme's colour, then every face
                // drawn before the text over that point, each by its opacity.
                engine::Color behind = gm.colors[static_cast<std::size_t>(index)];
                for (std::size_t j = 0; j < i; ++j) {
                    const Drawn& under = drawn[j];
                    if (under.image && under.image->sprite.empty() && under.rect.Contains(t.rect.center())) {
                        engine::Color c = under.image->color;
                        c.a = under.alpha;
                        behind = engine::Over(c, behind);
                    }
                }
                // An outlined text is read against its outline, whatever is behind both.
                const float ratio = t.text->outline.a > 0.0f ? engine::ContrastRatio(fill, t.text->outline)
                                                             : engine::ContrastRatio(fill, behind);
                EXPECT_GE(ratio, Needed(*t.text))
                    << screen << ": '" << t.object->name() << "' (\"" << t.text->text << "\") in theme " << row;
                if (t.text->outline.a > 0.0f) break;  // the same for every colour
            }
        }
    }
}

class InterfaceTest : public GameHarness {
protected:
    struct Screen {
        const char* name;
        std::function<void()> show;  // from the start menu of a fresh launch
    };

    void CheckEvery(std::initializer_list<Screen> screens) {
        PresetReturningPlayer(4);
        for (const Screen& s : screens) {
            console_.reset();
            app_.reset();
            Launch();
            CloseInterstitial();
            s.show();
            CheckLayout(app_->engine(), s.name);
            CheckContrast(app_->engine(), s.name);
        }
    }

    void Run(bool videos) {
        if (!videos) Do("ads offline");
        PlayUntilRunning();
        VideosLoaded(videos, videos);
        Do("wait 1");
    }
    Menus& Gm() { return *LivePart<Menus>(); }
};

TEST_F(InterfaceTest, TheMenusAndTheirPopups) {
    CheckEvery({
        {"start menu", [] {}},
        {"settings",
         [this] {
             Do("tap OpenSettingsPanel");
             Do("wait 1");
         }},
        {"shop",
         [this] {
             Do("tap OpenShopPanel");
             Do("wait 0.5");
         }},
        {"shop, a locked car's price",
         [this] {
             Do("tap OpenShopPanel");
             Do("tap CarButton4");
             Do("wait 0.5");
         }},
        {"shop toast",
         [this] {
             Do("tap OpenShopPanel");
             Gm().toast->showToastAnim(kLinkFailedToast);
             Do("wait 0.5");
         }},
        {"rate us",
         [this] {
             Gm().OpenRateUsPanel();
             Do("wait 1");
         }},
        {"tutorial",
         [this] {
             Gm().OpenTutorial();
             Do("wait 1");
         }},
        {"quit",
         [this] {
             Key("Escape");
             Do("wait 1");
         }},
    });
}

TEST_F(InterfaceTest, ARunAndItsEnds) {
    CheckEvery({
        {"the run's HUD", [this] { Run(true); }},
        {"pause",
         [this] {
             Run(true);
             LivePart<GameRun>()->OnApplicationPause(true);
             Do("wait 1");
         }},
        {"game over, the continue offer alone",
         [this] {
             Run(true);
             Crash();
             Do("wait 1");
         }},
        {"game over, the offer and the buttons",
         [this] {
             Run(true);
             Crash();
             Do("wait 3");
         }},
        {"game over without videos",
         [this] {
             Run(false);
             Crash();
             Do("wait 1");
         }},
        {"level complete",
         [this] {
             Run(true);
             FinishLevel();
             Do("wait 1.5");
         }},
        {"level complete, reward banner",
         [this] {
             Run(true);
             FinishLevel();
             Do("wait 1.5");
             LivePart<AdRewards>()->GrantTwentyFiveCoins();
             Do("wait 0.5");
         }},
        {"a rewarded video over the level complete",
         [this] {
             UntilVideosLoad();
             PlayUntilRunning();
             FinishLevel();
             Do("wait 1.5");
             Do("tap ShowAdfor25Coins");
             Do("wait 0.5");
         }},
        {"level complete without videos",
         [this] {
             Run(false);
             FinishLevel();
             Do("wait 1.5");
         }},
        {"level complete and rate us",
         [this] {
             Run(true);
             FinishLevel();
             Do("wait 1.5");
             Gm().OpenRateUsPanel();
             Do("wait 1");
         }},
    });
}

}  // namespace
}  // namespace zestrun::flow_test
