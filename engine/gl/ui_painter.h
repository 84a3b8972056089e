// UiPainter: draws the user interface over the 3D frame (internal).
//
// Walks every active canvas like the hit test does (lower sorting order
// first, depth first, later siblings on top) and draws each Image as an
// anti-aliased rounded rectangle (or, when its sprite names a Picture, as that
// picture), each Slider with its fill (and a knob when it can be dragged), and
// each Text through SDL2_ttf in one of three faces found through fontconfig:
// the display face League Spartan for bold text (DejaVu Sans Bold where it is
// missing), DejaVu Sans for plain text, Material Icons for icons;
// "<sprite name=NAME>" draws the Picture NAME inline, a square a little under
// the type's size (the game registers its sprites as Pictures, as it does its
// coin), and an outline goes around the letters when the label has one. Buttons, counters and
// rewards move as UiMotion says (drawing only). Opacity is the graphic's alpha times its canvas
// groups'. Quads are batched; a batch ends only where the text texture changes. Below a ScrollRect everything
// is clipped to its viewport (scissor); at a ModelView the batch is drawn and the renderer draws the view's 3D
// objects in its rectangle, so later UI lies over them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_motion.h"

struct _TTF_Font;

namespace engine::gl {
class ShaderCache;
}

namespace engine {

class Engine;
class GameObject;
class ModelView;
struct FrameStats;
struct Picture;
struct ScreenMark;

class UiPainter final {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    bool Init(gl::ShaderCache& shaders, std::string& error);  // its program from (or into) the shader cache
    void Draw(const Engine& engine, const std::string& overlay, FrameStats& stats);

    // A rectangle in screen pixels, origin top-left.
    struct PixelRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // Draws a ModelView's objects into `rect`, inside `clip` (both screen pixels); the painter sets its own
    // GL state again afterwards.
    std::function<void(const ModelView& view, const PixelRect& rect, const PixelRect& clip)> drawModelView;

    // Drawn under every canvas: labels floating over the world (top-left pixels) and a flash of the screen.
    struct WorldLabel {
        float x = 0.0f;
        float y = 0.0f;
        std::string text;
        float pixels = 20.0f;
        Color color;
    };
    std::vector<WorldLabel> labels;
    Color flash{0, 0, 0, 0};
    // The effects' marks (engine/gl/world_effects.h): the bars under every canvas with the labels, the coins
    // and the type over the game's canvas and under the popups' (a higher sorting order).
    const std::vector<ScreenMark>* marks = nullptr;

private:
    struct TextTexture {
        unsigned texture = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };
    struct PictureTexture {
        unsigned texture = 0;
        std::uint64_t version = 0;
    };
    struct FontFace {
        _TTF_Font* font = nullptr;
        int lineSkip = 0;
    };

    void Visit(const GameObject& object, const ui_layout::LayoutFrame& frame, float scale, float alpha);
    void FocusRing();  // the focused control's ring, when the keys are in use (focus_ring.cpp)
    void Paint(const GameObject& object, const ui_layout::LayoutFrame& frame, float scale, float alpha);
    void RoundedRect(const PixelRect& r, float radius, Color color);
    // The named picture's texture, uploaded again when the picture changed; null when there is no such picture.
    const Picture* UploadPicture(const std::string& name, unsigned& texture);
    bool DrawPicture(const PixelRect& r, const Image& image, float radius, Color color);  // false: no such picture
    void Sprite(const PixelRect& r, const std::string& name, float alpha);  // an inline sprite; nothing when absent
    enum Face { kPlain, kDisplay, kIcon, kFaces };
    struct TextLook {
        float pixels = 0.0f;
        TextAlign align = TextAlign::Center;
        Face face = kPlain;
        Color color{};
        Color outline{0, 0, 0, 0};
    };
    void DrawText(const PixelRect& r, const std::string& text, const TextLook& look);
    struct TextRun;
    // A soft dark halo under outlined type, so that its fill reads on a light world as well as a dark one.
    void SoftShadow(const std::vector<TextRun>& runs, float pixels, Color outline);
    enum class MarkLayer { Under, Over };
    void DrawMarks(MarkLayer layer);
    FontFace* Font(int pixels, Face face);
    const TextTexture* Texture(const std::string& text, int pixels, Face face);
    void Quad(const PixelRect& r, float u0, float v0, float u1, float v1, float radius, float mode, Color color,
              unsigned texture);
    void Flush();
    void BeginBatches();  // the painter's GL state: program, uniforms, vertex array, blending
    void PushClip(const PixelRect& r);
    void PopClip();
    void ApplyClip();

    unsigned program_ = 0;
    int screenUniform_ = -1;
    int textureUniform_ = -1;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::vector<float> vertices_;
    unsigned batchTexture_ = 0;
    std::string fontFiles_[kFaces];  // by Face; an empty icon font draws no icons
    std::map<std::pair<int, int>, FontFace> fonts_;
    UiMotion motion_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::unordered_map<std::string, PictureTexture> pictures_;  // uploads of engine Pictures, by name
    std::uint64_t frame_ = 0;
    FrameStats* stats_ = nullptr;
    std::vector<PixelRect> clips_;  // the scissor rectangles of the lists being drawn, innermost last
};

}  // namespace engine
