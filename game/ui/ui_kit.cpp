/*
 * Builds the game's interface from a few nested helpers. Element makes a placed object, Panel and
 * Label add an image or a text to one, and the buttons are composed of those. IconButton and
 * VideoBadge find a button's text again by the child name "Caption", so that name has to stay the
 * same in all three. VideoBadge adjusts the caption box it finds, so it belongs after the button
 * is fully laid out. PopupPanel supplies the group, animator and states that Popup relies on.
 */
#include "game/ui/ui_kit.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/contrast.h"
#include "engine/ui/icons.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/popup.h"

namespace zestrun {
namespace {

using engine::Vector2;

constexpr float kDisplayAdvance = 0.6f;  // a capital of the display face, as a share of the type's size

// Both anchors sit on one point, so the element does not stretch with its parent and sizeDelta is
// its plain size. The layout arithmetic of the buttons below depends on that.
engine::RectTransform* Rect(engine::GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

}  // namespace

// The scale starts at 86%, overshoots to 105% at 0.17 s and settles at 100% at 0.28 s; z stays 1
// throughout.
engine::AnimClip PopIn(const std::string& path) {
    engine::AnimClip clip =
        engine::Keys("", path, engine::AnimProperty::LocalScale,
                     {{0.0f, {0.86f, 0.86f, 1.0f}}, {0.17f, {1.05f, 1.05f, 1.0f}}, {0.28f, {1.0f, 1.0f, 1.0f}}});
    for (engine::AnimTrack& track : clip.tracks) track.springy = true;  // no overshoot in reduced motion
    return clip;
}

namespace {

// The popup's content pops in; the backdrop only fades, so it covers the screen to its edges from the
// first frame.
std::shared_ptr<const engine::AnimatorController> PopupController(const std::vector<std::string>& content) {
    // One controller is made for each distinct list of paths and shared by the popups that use it,
    // for as long as the program runs. The order of the paths is part of the key, so the same
    // names in another order make a second controller.
    static std::map<std::vector<std::string>, std::shared_ptr<const engine::AnimatorController>> made;
    auto& controller = made[content];
    if (!controller) {
        auto c = std::make_shared<engine::AnimatorController>();
        // The state names have to match those Popup plays. The fade has to end at exactly 1, since
        // Popup::IsOpen compares the opacity with that value.
        engine::AnimClip open = engine::Fade("PopupFader", 0.0f, 1.0f, 0.25f);
        for (const std::string& path : content) {
            engine::AnimClip pop = PopIn(path);
            // The pop tracks join the fade's own clip, so a single Play runs both together.
            open.tracks.insert(open.tracks.end(), pop.tracks.begin(), pop.tracks.end());
        }
        c->states.push_back(std::move(open));
        // Closing only fades. The content keeps its full scale, and the next opening sets it back
        // to 86% through its first key.
        c->states.push_back(engine::Fade("PopupFaderOut", 1.0f, 0.0f, 0.2f));
        controller = std::move(c);
    }
    return controller;
}

}  // namespace

engine::Color UiStyle::CaptionOn(engine::Color face) {
    // The colour with the higher contrast against the face wins; a tie goes to kPaper.
    return engine::ContrastRatio(kInk, face) > engine::ContrastRatio(kPaper, face) ? kInk : kPaper;
}

engine::GameObject* UiKit::Canvas(const std::string& name, int sortingOrder) {
    engine::GameObject* o = engine_.CreateObject(name);
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->screenMatchMode = engine::ScreenMatchMode::Expand;  // the whole layout shows at every shape
    return o;
}

engine::GameObject* UiKit::Layer(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = engine_.CreateObject(name, &parent->transform());
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::GameObject* UiKit::Element(engine::GameObject* parent, const std::string& name, Vector2 anchor,
                                   Vector2 position, Vector2 size) {
    engine::GameObject* o = engine_.CreateObject(name, &parent->transform());
    Rect(o, anchor, position, size);
    return o;
}

engine::Image* UiKit::Panel(engine::GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                            Vector2 size, engine::Color color, float radius) {
    auto* image = Element(parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

engine::Text* UiKit::Label(engine::GameObject* parent, const std::string& name, const std::string& text, Vector2 anchor,
                           Vector2 position, Vector2 size, float fontSize, engine::Color color, bool bold) {
    auto* label = Element(parent, name, anchor, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    return label;
}

engine::Text* UiKit::WorldLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                                Vector2 anchor, Vector2 position, Vector2 size, float fontSize) {
    engine::Text* label = Label(parent, name, text, anchor, position, size, fontSize, UiStyle::kPaper, true);
    label->outline = UiStyle::kInk;
    return label;
}

engine::Text* UiKit::Icon(engine::GameObject* parent, const std::string& name, const char* glyph, Vector2 anchor,
                          Vector2 position, float size, engine::Color color) {
    // The type size is also the side of the square box, so a caller gives one number for both.
    engine::Text* icon = Label(parent, name, glyph, anchor, position, {size, size}, size, color);
    icon->icon = true;
    return icon;
}

engine::Button* UiKit::Button(engine::GameObject* parent, const std::string& name, const std::string& caption,
                              Vector2 anchor, Vector2 position, Vector2 size, engine::Color color,
                              std::function<void()> onClick) {
    // Half the height gives fully round ends until the cap takes over: a face 100 high gets a
    // radius of 50, one 160 high gets 60.
    engine::Image* face = Panel(parent, name, anchor, position, size, color, std::min(size.y * 0.5f, 60.0f));
    face->depth = UiStyle::kKeyDepth;
    engine::GameObject* o = face->gameObject();
    auto* button = o->AddComponent<engine::Button>();
    // An empty function is not registered, because calling an empty std::function throws.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // The caption keeps a margin inside the face, so that it never touches the edge.
    if (!caption.empty())
        Label(o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, {size.x - 60, size.y}, std::min(size.y * 0.4f, 64.0f),
              UiStyle::CaptionOn(color), true);
    return button;
}

engine::Button* UiKit::IconButton(engine::GameObject* parent, const std::string& name, const char* glyph,
                                  const std::string& caption, Vector2 anchor, Vector2 position, Vector2 size,
                                  engine::Color color, std::function<void()> onClick) {
    // Button has already placed and sized the caption for a plain face; the code below moves it to
    // make room for the icon. With an empty caption there is no such child, so label and rect are
    // null and only the icon is placed.
    engine::Button* button = Button(parent, name, caption, anchor, position, size, color, std::move(onClick));
    engine::GameObject* o = button->gameObject();
    const engine::Color ink = UiStyle::CaptionOn(color);
    engine::Transform* found = o->transform().Find("Caption");
    engine::Text* label = found ? found->gameObject()->GetComponent<engine::Text>() : nullptr;
    auto* rect = label ? label->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // A 200 by 200 face is a tile, as 200 is less than 320. Its icon is 84 high and sits 28 above
    // the centre; the caption sits 54 below it, in a box 176 by 60 with type of size 40.
    if (size.x < size.y * 1.6f) {  // a tile: the icon above, a smaller caption below
        const float icon = size.y * 0.42f;
        Icon(o, "Icon", glyph, {0.5f, 0.5f}, {0, size.y * 0.14f}, icon, ink);
        if (rect) {
            rect->anchoredPosition = {0, -size.y * 0.27f};
            rect->sizeDelta = {size.x - 24, size.y * 0.3f};
            label->fontSize = size.y * 0.2f;
        }
        return button;
    }
    // A pill: the icon and the caption side by side, the pair centred on the face. The caption's box runs
    // from the icon to the face's margin, its text from the box's left edge; the pair is centred by the
    // caption's width at the display face's usual advance, so that a longer caption still fits its box.
    const float icon = std::min(size.y * 0.5f, 72.0f);
    // The 60 is a margin of 30 at each end, and the 16 is the gap between icon and caption.
    const float room = size.x - 60 - icon - 16;
    const float fontSize = label ? label->fontSize : 0.0f;
    // For a 400 by 100 face captioned "PLAY", the icon is 50, the room 274 and the type 40, so the
    // text is taken as 0.6 * 40 * 4 = 96 wide. The pair is then 162 wide and starts at -81, with
    // the icon centred at -56.
    const float text = std::min(room, kDisplayAdvance * fontSize * static_cast<float>(caption.size()));
    const float left = -(icon + 16 + text) / 2;
    Icon(o, "Icon", glyph, {0.5f, 0.5f}, {left + icon / 2, 0}, icon, ink);
    if (rect) {
        // In the same example the box runs from -15 to 170, which makes it 185 wide and centred at
        // 77.5. Left alignment keeps the text next to the icon although the box is wider than the
        // text.
        const float boxLeft = left + icon + 16, boxRight = size.x / 2 - 30;
        rect->anchoredPosition = {(boxLeft + boxRight) / 2, 0};
        rect->sizeDelta = {boxRight - boxLeft, size.y};
        label->align = engine::TextAlign::Left;
    }
    return button;
}

void UiKit::VideoBadge(engine::Button* button) {
    // In the face's top-left corner; the caption's box keeps clear of its column (a centred caption on both
    // sides, so that it stays centred).
    constexpr Vector2 kBadge{76, 46};
    constexpr float kInset = 10, kGap = 8;
    // The anchor is the face's top-left corner and y grows upwards, so the badge's centre lies at
    // (48, -33) from it.
    engine::Image* badge = Panel(button->gameObject(), "VideoBadge", {0.0f, 1.0f},
                                 {kInset + kBadge.x / 2, -(kInset + kBadge.y / 2)}, kBadge, UiStyle::kInk, 20);
    // The badge takes no pointer hits itself, so it does not cover part of the button's press
    // area.
    badge->raycastTarget = false;
    Icon(badge->gameObject(), "VideoBadgeIcon", engine::icons::kVideo, {0.5f, 0.5f}, {0, 0}, 36, UiStyle::kPaper);
    const auto* face = button->GetComponent<engine::RectTransform>();
    engine::Transform* found = button->transform().Find("Caption");
    auto* caption = found ? found->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // Without a caption there is nothing to move, and the badge stays where it is.
    if (!face || !caption) return;
    // On a face 400 wide this is -200 + 10 + 76 + 8 = -106: caption boxes have to start at or
    // right of that x.
    const float clear = -face->sizeDelta.x / 2 + kInset + kBadge.x + kGap;  // from the face's centre
    const float left = caption->anchoredPosition.x - caption->sizeDelta.x / 2;
    if (left >= clear) return;
    if (caption->anchoredPosition.x == 0.0f) {
        // A plain button of that width has a caption box of 340, from -170 to 170; it shrinks to
        // 212, from -106 to 106.
        caption->sizeDelta.x = -2 * clear;
    } else {
        // An off-centre box keeps its right edge and gives way only on the left: one from -120 to
        // 170 becomes 276 wide, centred at 32.
        const float right = caption->anchoredPosition.x + caption->sizeDelta.x / 2;
        caption->anchoredPosition.x = (clear + right) / 2;
        caption->sizeDelta.x = right - clear;
    }
}

engine::Slider* UiKit::Slider(engine::GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                              Vector2 size) {
    // The track; the filled part and the knob are drawn from the slider's value.
    engine::Image* track =
        Panel(parent, name, anchor, position, size, engine::Color::FromBytes(220, 224, 235), size.y * 0.5f);
    return track->gameObject()->AddComponent<engine::Slider>();
}

engine::GameObject* UiKit::PopupPanel(engine::GameObject* parent, const std::string& name,
                                      const std::vector<std::string>& content) {
    // Only the content paths are recorded here; the caller creates the children they name. The dim
    // image sits on the panel itself, so it fades with the group but is not scaled by the pop.
    engine::GameObject* o = Layer(parent, name);
    auto* dim = o->AddComponent<engine::Image>();
    dim->color = UiStyle::kDim;
    o->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;  // closed until it fades in
    o->AddComponent<engine::Animator>()->controller = PopupController(content);
    // Popup looks for its animator on its own object, so the two have to share this one.
    o->AddComponent<Popup>();
    return o;
}

}  // namespace zestrun
