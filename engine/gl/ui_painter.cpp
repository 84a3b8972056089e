/*
 * Draws the 2D layer of a frame: flash, road labels, marks, canvases and the overlay line. Draw
 * visits the canvases in sorting order; Visit and Paint go down each object tree and turn graphics
 * into quads, which Quad gathers in one vertex list. Flush sends that list to GL, and has to run
 * before anything the waiting quads depend on changes, such as the texture, the clip rectangle or
 * the GL state a model view may touch. Text and picture textures are kept between frames and swept
 * at the end of Draw. Init must have succeeded before the first Draw.
 */
#include "engine/gl/ui_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <filesystem>
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/gl_program.h"
#include "engine/gl/mip_levels.h"
#include "engine/gl/renderer.h"
#include "engine/gl/shader_cache.h"
#include "engine/gl/world_effects.h"
#include "engine/render/model_view.h"
#include "engine/render/picture.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

using namespace gl;

namespace {

// This count has to agree with the attribute sizes in Init, the values Quad appends for a vertex
// and the inputs of kUiVertex; Flush divides by it to get the number of vertices.
constexpr int kVertexFloats = 14;  // position 2, uv 2, local 2, half size 2, radius, mode, colour 4
// The mode travels as a vertex attribute, so shapes, text and pictures can share a shader and a
// batch. The fragment shader splits at 0.5 and 1.5, and whatever lies above takes the picture
// branch.
constexpr float kModeShape = 0.0f;
constexpr float kModeText = 1.0f;
constexpr float kModePicture = 3.0f;
constexpr std::string_view kSpriteTag = "<sprite name=";  // "<sprite name=NAME>": the picture NAME, inline
constexpr std::uint64_t kTextKeepFrames = 180;            // unused text textures live about three seconds

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec2 aRadiusMode;
layout(location = 5) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vRadiusMode;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalf = aHalf;
    vRadiusMode = aRadiusMode;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Shapes are signed distances in pixels, so edges stay one pixel soft at any size.
const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vRadiusMode;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float mode = vRadiusMode.y;
    if (mode < 0.5) {
        float d = RoundedBox(vLocal, vHalf, min(vRadiusMode.x, min(vHalf.x, vHalf.y)));
        fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
    } else if (mode < 1.5) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
    } else {
        float d = RoundedBox(vLocal, vHalf, min(vRadiusMode.x, min(vHalf.x, vHalf.y)));
        vec4 t = texture(uTexture, vUv);
        fragColor = vec4(t.rgb * vColor.rgb, t.a * vColor.a * clamp(0.5 - d, 0.0, 1.0));
    }
}
)";

#ifdef __EMSCRIPTEN__
// The page bundles its fonts in /fonts (tools/web_fonts.sh): a browser has no fontconfig.
std::string FindFont(const char* pattern, std::string_view family) {
    // The names matched here are the patterns Init asks for; any other pattern gives an empty
    // string, which callers read as "no such font". `family` plays no part in this variant.
    const std::string_view p(pattern);
    const char* file = p == "DejaVu Sans"           ? "/fonts/DejaVuSans.ttf"
                       : p == "DejaVu Sans:bold"    ? "/fonts/DejaVuSans-Bold.ttf"
                       : p == "League Spartan:bold" ? "/fonts/LeagueSpartan-Bold.otf"
                       : p == "Material Icons"      ? "/fonts/MaterialIcons-Regular.ttf"
                                                    : nullptr;
    std::error_code ec;
    return file && std::filesystem::exists(file, ec) ? file : std::string();
}
#else
// The file of the font fontconfig picks for `pattern`, when its family is `family`: fontconfig always
// answers with some font, and a stand-in of another family is not the face asked for.
std::string FindFont(const char* pattern, std::string_view family) {
    std::string file;
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return file;
    // The user's substitution rules and the default values have to be filled in before the match,
    // or fontconfig would choose from an incomplete pattern.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, p, &result)) {
        FcChar8* path = nullptr;
        FcChar8* found = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path &&
            FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found &&
            family == reinterpret_cast<const char*>(found))
            file = reinterpret_cast<const char*>(path);
        // `path` and `found` point into `match`, so the file name is copied into a string before
        // the pattern is destroyed.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(p);
    return file;
}
#endif

// The eight directions an outline is drawn in, unit length.
constexpr float kOutlineDirections[8][2] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                                            {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
constexpr float kOutlineWidth = 0.07f;  // of the type's size

// Font sizes are rendered in steps of about 9% and the quads scaled to the
// exact size, so a popup zooming in does not make a new font every frame.
int RenderedPixels(float pixels) {
    // Rounds the size to the nearest eighth of a power of two. For 20 pixels, log2 is 4.32, which
    // rounds to 4.375, and 2^4.375 is 20.7, so the font is opened at 21 and DrawText scales it by
    // 20 / 21.
    const float step = std::round(std::log2(std::max(pixels, 4.0f)) * 8.0f) / 8.0f;
    // Sizes beyond 400 keep the 400-pixel font and have their quads enlarged, which bounds the
    // size of the text textures.
    return std::clamp(static_cast<int>(std::lround(std::exp2(step))), 4, 400);
}

// Whether `font` has a glyph for every character of `text` (UTF-8; a sprite tag's letters are plain).
bool HasGlyphs(_TTF_Font* font, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte; the loop below adds six bits for each following
        // byte. The arrow E2 86 92 starts as 2, becomes 0x86 and ends as 0x2192.
        Uint32 code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // Spaces and control characters such as a newline are not looked up, since they need no
        // visible glyph.
        if (code > ' ' && !TTF_GlyphIsProvided32(font, code)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// One run of a line: text, or an inline sprite.
struct Piece {
    std::string text;    // empty for a sprite
    std::string sprite;  // the picture's name, for a sprite
    // In drawn pixels, not rendered ones; for a sprite it includes the small gap that addWord puts
    // around it.
    float width = 0.0f;
};

}  // namespace

UiPainter::UiPainter() = default;

// Needs the GL context that made the objects to be current still.
UiPainter::~UiPainter() {
    if (!glDeleteTextures) return;  // no context was ever made
    for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
    for (auto& [key, t] : pictures_) glDeleteTextures(1, &t.texture);
    // Fonts are closed while SDL2_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
    if (TTF_WasInit()) TTF_Quit();
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Returns false with `error` filled when the shaders, SDL2_ttf or the plain font are unavailable.
// The display and icon faces are optional: the first falls back to other fonts, the second is left
// empty.
bool UiPainter::Init(gl::ShaderCache& shaders, std::string& error) {
    program_ = shaders.Build("ui", kUiVertex, kUiFragment, error);
    if (!program_) {
        error = "the UI shaders failed: " + error;
        return false;
    }
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    textureUniform_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at the time of the call in the vertex array,
    // so both are bound before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kVertexFloats * sizeof(float);
    // Floats per attribute, in the order of the shader's locations. They add up to 14, so the
    // stride is 56 bytes, and the colour at location 5 starts at float 10, byte 40.
    const int sizes[] = {2, 2, 2, 2, 2, 4};
    int offset = 0;
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<std::size_t>(offset) * sizeof(float)));
        offset += sizes[i];
    }
    glBindVertexArray(0);

    if (TTF_Init() != 0) {
        error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
        return false;
    }
#ifndef __EMSCRIPTEN__
    // Loads the configuration and font list that FindFont uses when it passes a null
    // configuration.
    FcInit();
#endif
    // The plain face is the one that must exist, because the display face and labels with missing
    // glyphs fall back to it.
    fontFiles_[kPlain] = FindFont("DejaVu Sans", "DejaVu Sans");
    if (fontFiles_[kPlain].empty()) {
        error = "no font: fontconfig found no match for DejaVu Sans (install fonts-dejavu-core)";
        return false;
    }
    fontFiles_[kDisplay] = FindFont("League Spartan:bold", "League Spartan");
    if (fontFiles_[kDisplay].empty()) {
        LogWarning("RENDER", "no League Spartan (fonts-league-spartan): titles and buttons use DejaVu Sans Bold");
        fontFiles_[kDisplay] = FindFont("DejaVu Sans:bold", "DejaVu Sans");
        if (fontFiles_[kDisplay].empty()) fontFiles_[kDisplay] = fontFiles_[kPlain];
    }
    // With an empty file name Font returns null for this face and DrawText returns early, so icon
    // labels draw nothing.
    fontFiles_[kIcon] = FindFont("Material Icons", "Material Icons");
    if (fontFiles_[kIcon].empty())
        LogWarning("RENDER", "no Material Icons (fonts-material-design-icons-iconfont): buttons show no icons");
    Log("RENDER", "fonts " + fontFiles_[kPlain] + ", display " + fontFiles_[kDisplay] + ", icons " +
                      (fontFiles_[kIcon].empty() ? std::string("none") : fontFiles_[kIcon]));
    return true;
}

UiPainter::FontFace* UiPainter::Font(int pixels, Face face) {
    if (fontFiles_[face].empty()) return nullptr;
    // Fonts are cached by size and face. A failed opening leaves its entry behind with a null
    // font, so the file is tried and the warning logged once for that pair instead of every frame.
    auto [it, added] = fonts_.try_emplace({pixels, face});
    if (added) {
        it->second.font = TTF_OpenFont(fontFiles_[face].c_str(), pixels);
        if (!it->second.font)
            LogWarning("RENDER", std::string("font failed to open: ") + TTF_GetError());
        else
            it->second.lineSkip = TTF_FontLineSkip(it->second.font);
    }
    return it->second.font ? &it->second : nullptr;
}

// Returns the cached texture of a run of text, making it on first use, or null when it cannot be
// rendered. DrawText holds pointers to several entries while more are added, so texts_ has to be a
// container whose elements stay in place on insertion.
const UiPainter::TextTexture* UiPainter::Texture(const std::string& text, int pixels, Face face) {
    std::string key = text;
    // The separator keeps text and size apart. Without it, "Lap 1" at 20 and "Lap " at 120 would
    // both begin their key with "Lap 120" and share a texture.
    key += '\x1f';
    key += std::to_string(pixels);
    key += static_cast<char>('a' + face);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        FontFace* font = Font(pixels, face);
        if (!font) return nullptr;
        // Rendered in white because the shader reads only the texture's alpha and takes the colour
        // from the vertices; one texture thus serves any colour and any fade.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font->font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return nullptr;
        // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, which is the
        // order glTexImage2D is told to expect.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return nullptr;
        Flush();  // the upload below rebinds the texture the batch may be waiting on
        TextTexture t;
        t.width = rgba->w;
        t.height = rgba->h;
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        SDL_FreeSurface(rgba);
        it = texts_.emplace(std::move(key), t).first;
    }
    // The stamp renews the entry's life: the sweep at the end of Draw goes by it.
    it->second.lastFrame = frame_;
    return &it->second;
}

// Finds a picture by name and makes sure its current version is on the GPU. Returns null, with
// `texture` untouched, when there is no such picture.
const Picture* UiPainter::UploadPicture(const std::string& name, unsigned& texture) {
    const Picture* picture = Pictures::Find(name);
    if (!picture) return nullptr;
    PictureTexture& t = pictures_[name];
    if (t.version != picture->version) {
        Flush();  // the upload below rebinds the texture the batch may be waiting on
        // A changed picture is uploaded into the texture name it already has, so the old image
        // needs no deleting.
        if (!t.texture) glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // Mipmaps: a sprite or a car's picture is mostly drawn smaller than it was made; the nearest level keeps
        // its fine lines (a coin's ring) sharper than a blend of two.
        UploadWithMipLevels(picture->rgba.data(), picture->width, picture->height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);  // the sharper level
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.version = picture->version;
    }
    texture = t.texture;
    return picture;
}

// False means the picture is unknown and nothing was drawn, which lets Paint draw a plain shape in
// its place.
bool UiPainter::DrawPicture(const PixelRect& r, const Image& image, float radius, Color color) {
    unsigned texture = 0;
    const Picture* picture = UploadPicture(image.sprite, texture);
    if (!picture) return false;
    PixelRect fit = r;
    if (image.preserveAspect) {
        const float aspect = static_cast<float>(picture->width) / static_cast<float>(picture->height);
        // A rectangle wider than the picture's shape limits the height, otherwise the width. A
        // square picture in a 200 by 100 rectangle becomes 100 by 100, moved 50 to the right. The
        // max keeps a rectangle without height from dividing by zero.
        if (r.width / std::max(r.height, 1.0f) > aspect) {
            fit.width = r.height * aspect;
            fit.x = r.x + (r.width - fit.width) / 2;
        } else {
            fit.height = r.width / aspect;
            fit.y = r.y + (r.height - fit.height) / 2;
        }
    }
    Quad(fit, 0, 0, 1, 1, radius, kModePicture, color, texture);
    return true;
}

void UiPainter::Quad(const PixelRect& r, float u0, float v0, float u1, float v1, float radius, float mode, Color color,
                     unsigned texture) {
    // A batch holds at most one texture. Shapes pass 0 and do not sample, so they join whatever
    // batch is open without breaking it.
    if (texture && batchTexture_ && texture != batchTexture_) Flush();
    if (texture) batchTexture_ = texture;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // A shape's edge is exact and anti-aliased across it, so its quad reaches half a pixel further out: a panel
    // that ends at the screen's edge covers the edge pixels fully. Textured quads keep their own extent (their
    // texels map onto it), with the edge drawn half a pixel inside.
    const bool shape = mode == kModeShape;
    const float grow = shape ? 0.5f : 0.0f;
    // For a shape 10 wide at x = 100, the quad spans 99.5 to 110.5. The pixel centred on 100.5
    // lies 0.5 inside the edge and gets full alpha; the one centred on 99.5 lies 0.5 outside and
    // gets none.
    const float inset = shape ? 0.0f : 0.5f;
    const float x0 = r.x - grow, y0 = r.y - grow, x1 = r.x + r.width + grow, y1 = r.y + r.height + grow;
    const float corners[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    // Two triangles sharing the diagonal from top left to bottom right. The third and fourth
    // values of each corner are its texture coordinates; the local position is measured from the
    // rectangle's centre, as the shader's distance function expects.
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        const float* c = corners[i];
        vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[3], c[0] - (r.x + hw), c[1] - (r.y + hh), hw - inset,
                                           hh - inset, radius, mode, color.r, color.g, color.b, color.a});
    }
}

// Draws the waiting quads in the order they were added and starts an empty batch. It relies on
// BeginBatches having set the program, the vertex array and the blending.
void UiPainter::Flush() {
    if (vertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // A batch of shapes alone has no texture to bind, and the shader's shape branch does not read
    // one.
    if (batchTexture_) glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kVertexFloats));
    if (stats_) ++stats_->drawCalls;
    vertices_.clear();
    batchTexture_ = 0;
}

// Skips what could not show, so callers may pass faded or empty rectangles. The shader limits the
// radius to half the shorter side, so a large radius gives a pill or a circle.
void UiPainter::RoundedRect(const PixelRect& r, float radius, Color color) {
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    Quad(r, 0, 0, 0, 0, radius, kModeShape, color, 0);
}

// The white tint leaves the picture's own colours as they are and alpha fades it. An unknown name
// draws nothing.
void UiPainter::Sprite(const PixelRect& r, const std::string& name, float alpha) {
    unsigned texture = 0;
    if (UploadPicture(name, texture)) Quad(r, 0, 0, 1, 1, 0, kModePicture, Color{1, 1, 1, alpha}, texture);
}

// A piece of a line with its place on the screen. `sprite` points into DrawText's list of lines
// and `texture` into the text cache, so a run must not outlive the call that made it.
struct UiPainter::TextRun {
    PixelRect r;
    const TextTexture* texture = nullptr;  // null for a sprite
    const std::string* sprite = nullptr;   // the sprite's name, for a sprite
};

// Splits the text into words and sprites, wraps them into lines, places the pieces as runs and
// then draws the runs. Collecting the runs first lets the shadow and outline of the whole text go
// under its letters, and gets new textures uploaded before the first of its quads is queued.
void UiPainter::DrawText(const PixelRect& r, const std::string& text, const TextLook& look) {
    const float pixels = look.pixels;
    const Color color = look.color;
    const TextAlign align = look.align;
    if (text.empty() || pixels < 1.0f || color.a <= 0.0f) return;
    const int rendered = RenderedPixels(pixels);
    Face chosen = look.face;
    FontFace* face = Font(rendered, chosen);
    // A symbol the display face lacks (an arrow, a star) comes from the plain face, as a whole label.
    if (face && chosen == kDisplay && !HasGlyphs(face->font, text)) {
        chosen = kPlain;
        face = Font(rendered, chosen);
    }
    if (!face) return;
    const float k = pixels / static_cast<float>(rendered);  // rendered size to drawn size
    const float sprite = pixels * 0.9f;                     // an inline sprite's side
    // Measures at the rendered size and scales down, so wrapping agrees with the textures drawn
    // later.
    auto measure = [&](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(face->font, s.c_str(), &w, &h);
        return static_cast<float>(w) * k;
    };

    // Lines, each a list of pieces, wrapped greedily at spaces to the rectangle's width.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<float> widths(1, 0.0f);
    auto addWord = [&](const std::string& word, const std::string& spriteName) {
        const bool isSprite = !spriteName.empty();
        const float w = isSprite ? sprite + pixels * 0.12f : measure(word);
        // An empty line takes its first word whatever the width, so an oversized piece does not
        // leave a blank line above it. The half pixel absorbs rounding: in a width of 100, a line
        // of 60 and a word of 45 make 105, so the word moves down.
        if (widths.back() > 0.0f && widths.back() + w > r.width + 0.5f) {
            lines.emplace_back();
            widths.push_back(0.0f);
        }
        // Taken only after the possible new line above, since growing `lines` may move its
        // elements.
        std::vector<Piece>& line = lines.back();
        // Neighbouring words join into one piece and are measured again as a whole, so spacing
        // between letters is right across the join and the stretch needs a single texture.
        if (!isSprite && !line.empty() && !line.back().text.empty()) {
            line.back().text += word;
            line.back().width = measure(line.back().text);
        } else {
            line.push_back({isSprite ? std::string() : word, spriteName, w});
        }
        widths.back() = 0.0f;
        for (const Piece& p : line) widths.back() += p.width;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            lines.emplace_back();
            widths.push_back(0.0f);
            ++i;
        } else if (text.compare(i, kSpriteTag.size(), kSpriteTag) == 0 && text.find('>', i) != std::string::npos) {
            // For "<sprite name=coin>" at i = 0, the name starts at 13 and `end` is 17, giving
            // "coin", and reading goes on at 18. A tag with an empty name is passed over.
            const std::size_t name = i + kSpriteTag.size(), end = text.find('>', i);
            if (end > name) addWord({}, text.substr(name, end - name));
            i = end + 1;
        } else if (text[i] == '<' && text.find('>', i) != std::string::npos) {
            i = text.find('>', i) + 1;  // other rich-text tags are not drawn
        } else {
            std::size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '<') ++end;
            while (end < text.size() && text[end] == ' ') ++end;  // a word keeps its trailing spaces
            // A '<' with no closing '>' stops the scan at once, with `end` equal to `i`. Taking at
            // least one character draws it as plain text, and the matching max below moves `i` on,
            // so the loop cannot stall.
            const std::string word = text.substr(i, std::max<std::size_t>(end - i, 1));
            if (measure(word) <= r.width) {
                addWord(word, {});
            } else {  // a word wider than the rectangle (a link) breaks between characters
                std::string chunk;
                for (std::size_t c = 0; c < word.size();) {
                    std::size_t next = c + 1;
                    while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
                    const std::string character = word.substr(c, next - c);
                    // The test for an empty chunk lets a single character wider than the rectangle
                    // still go through, on a line of its own.
                    if (!chunk.empty() && measure(chunk + character) > r.width) {
                        addWord(chunk, {});
                        chunk.clear();
                    }
                    chunk += character;
                    c = next;
                }
                if (!chunk.empty()) addWord(chunk, {});
            }
            i = std::max(end, i + 1);
        }
    }

    const float lineHeight = static_cast<float>(face->lineSkip) * k;
    using Run = TextRun;
    std::vector<Run> runs;
    // The block of lines is centred vertically. Text taller than the rectangle spills evenly: two
    // lines of 24 in a height of 40 start 4 pixels above its top.
    float y = r.y + (r.height - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    for (std::size_t l = 0; l < lines.size(); ++l, y += lineHeight) {
        float x = r.x;
        if (align == TextAlign::Center) x += (r.width - widths[l]) * 0.5f;
        if (align == TextAlign::Right) x += r.width - widths[l];
        for (const Piece& p : lines[l]) {
            if (p.text.empty())
                runs.push_back(
                    {{x + p.width * 0.5f - sprite * 0.5f, y + lineHeight * 0.5f - sprite * 0.5f, sprite, sprite},
                     nullptr,
                     &p.sprite});
            else if (const TextTexture* t = Texture(p.text, rendered, chosen))
                runs.push_back(
                    {{x, y, static_cast<float>(t->width) * k, static_cast<float>(t->height) * k}, t, nullptr});
            // Advances even when no texture could be made, so the rest of the line keeps its
            // place.
            x += p.width;
        }
    }
    // The outline: the letters drawn in its colour around their place, then the letters on top.
    if (look.outline.a > 0.0f) {
        // The outline's alpha is multiplied by the text's, so the shadow and outline fade out with
        // the letters.
        SoftShadow(runs, pixels, Color{look.outline.r, look.outline.g, look.outline.b, look.outline.a * color.a});
        // Small type still gets a full pixel: 10-pixel type would come to 0.7, while 40-pixel type
        // gets 2.8.
        const float w = std::max(pixels * kOutlineWidth, 1.0f);
        const Color o{look.outline.r, look.outline.g, look.outline.b, look.outline.a * color.a};
        for (const Run& run : runs)  // a run's eight copies share its texture: one batch
            if (run.texture)
                for (const auto& d : kOutlineDirections)
                    Quad({run.r.x + d[0] * w, run.r.y + d[1] * w, run.r.width, run.r.height}, 0, 0, 1, 1, 0, kModeText,
                         o, run.texture->texture);
    }
    for (const Run& run : runs) {
        // Sprites have no text texture, so they get neither shadow nor outline and are drawn once,
        // with only the text's alpha applied.
        if (!run.texture) {
            Sprite(run.r, *run.sprite, color.a);
            continue;
        }
        Quad(run.r, 0, 0, 1, 1, 0, kModeText, color, run.texture->texture);
        if (stats_) ++stats_->texts;
    }
}

void UiPainter::SoftShadow(const std::vector<TextRun>& runs, float pixels, Color outline) {
    // Two rings of faint copies, a little below the letters: together a soft shadow about a fifth of the
    // type's size deep, darkest under the strokes.
    const float rings[2][2] = {{0.1f, 0.16f}, {0.2f, 0.09f}};  // radius (share of the type's size), opacity
    for (const TextRun& run : runs) {
        if (!run.texture) continue;
        for (const auto& [radius, opacity] : rings) {
            // The copies are faint because they pile up. Where all eight of the inner ring
            // overlap, an opaque outline colour covers about 75%, and with the outer eight about
            // 88%.
            const Color c{outline.r, outline.g, outline.b, outline.a * opacity};
            const float r = pixels * radius, drop = pixels * 0.06f;
            for (const auto& d : kOutlineDirections)
                Quad({run.r.x + d[0] * r, run.r.y + d[1] * r + drop, run.r.width, run.r.height}, 0, 0, 1, 1, 0,
                     kModeText, c, run.texture->texture);
        }
    }
}

// Draw calls this once for each layer. Bars belong to the lower layer, under the canvases; sprites
// and texts belong to the upper one.
void UiPainter::DrawMarks(MarkLayer layer) {
    if (!marks) return;
    const Color ink{0.08f, 0.08f, 0.12f, 0.9f};
    for (const ScreenMark& m : *marks) {
        const bool under = m.kind == ScreenMark::Kind::Bar;
        if (under != (layer == MarkLayer::Under)) continue;
        switch (m.kind) {
            case ScreenMark::Kind::Bar:
                RoundedRect({m.x, m.y, m.width, m.height}, m.width / 2, m.color);
                break;
            case ScreenMark::Kind::Sprite:
                Sprite({m.x, m.y, m.width, m.height}, m.text, m.color.a);
                break;
            case ScreenMark::Kind::Text:
                DrawText(
                    {m.x, m.y, m.width, m.height}, m.text,
                    {m.pixels, TextAlign::Center, kDisplay, m.color, Color{ink.r, ink.g, ink.b, ink.a * m.color.a}});
                break;
        }
    }
}

// Skips inactive or dying objects along with everything below them, since children are reached
// only through their parent. `alpha` carries the product of the canvas groups passed on the way
// down.
void UiPainter::Visit(const GameObject& object, const ui_layout::LayoutFrame& frame, float scale, float alpha) {
    if (!object.activeSelf() || object.destroyRequested()) return;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (!(alpha > 0.0f)) return;  // nothing below shows

    if (const Button* button = object.GetComponent<Button>()) {
        // A pressed button sinks about its centre, type and all; its hit area stays where it is.
        const float s = motion_.PressScale(*button);
        if (s != 1.0f) {
            const Vector2 c = frame.rect.center();
            ui_layout::LayoutFrame pressedFrame = frame;
            // Scales about the centre: a point p ends up at c + s * (p - c). With s = 0.9 and a
            // centre at 100 the shift is 10, so 100 stays put and 0 moves to 10. Children inherit
            // this frame through Paint.
            pressedFrame.space.offset = frame.space.Apply({c.x - s * c.x, c.y - s * c.y});
            pressedFrame.space.scale = {frame.space.scale.x * s, frame.space.scale.y * s};
            Paint(object, pressedFrame, scale, alpha);
            return;
        }
    }
    Paint(object, frame, scale, alpha);
}

// Draws the object's own graphics first, then its model view, then its children, so children lie
// on top of their parent.
void UiPainter::Paint(const GameObject& object, const ui_layout::LayoutFrame& frame, float scale, float alpha) {
    const Rect c = ui_layout::ToCanvas(frame);
    const float screenHeight = static_cast<float>(Screen::height());
    // Canvas y grows upwards and pixel y downwards, so the top edge comes from y plus height. With
    // a screen 720 high and a scale of 2, y = 10 and height = 50 give a top of 720 - 120 = 600.
    const PixelRect r{c.x * scale, screenHeight - (c.y + c.height) * scale, c.width * scale, c.height * scale};
    const float zoom = frame.space.scale.y;  // popups zoom their content, type included
    auto faded = [alpha](Color col) { return Color{col.r, col.g, col.b, col.a * alpha}; };

    for (const Graphic* g : object.GetComponents<Graphic>()) {
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            const float radius = image->cornerRadius * scale * std::abs(frame.space.scale.x);  // mirrored or not
            if (!image->sprite.empty() && DrawPicture(r, *image, radius, faded(image->color))) continue;
            if (image->depth > 0.0f) {  // the key's side, a darker face showing below it
                // The darker shape lies `d` pixels lower and is drawn first; the face then covers
                // all of it but the strip at the bottom.
                const float d = image->depth * scale * frame.space.scale.y;
                const Color side{image->color.r * 0.62f, image->color.g * 0.62f, image->color.b * 0.62f,
                                 image->color.a};
                RoundedRect({r.x, r.y + d, r.width, r.height}, radius, faded(side));
            }
            RoundedRect(r, radius, faded(image->color));
            // A slider uses the image on its own object as the track, with the fill and the knob
            // drawn over it.
            if (const Slider* slider = object.GetComponent<Slider>()) {
                const float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
                const Color fill = Color::FromBytes(64, 190, 110);
                // The fill is at least as wide as the track is high, so its rounded end keeps its
                // shape: on a 200 by 20 track, a value of 0.01 draws 20 pixels, not 2.
                if (t > 0.0f) RoundedRect({r.x, r.y, std::max(r.width * t, r.height), r.height}, radius, faded(fill));
                if (slider->interactable) {  // a control to drag, not a progress bar: it gets a knob
                    // The knob is centred on the exact value, not on the widened fill, and reaches
                    // half its width past the track at either end.
                    const float d = r.height * 1.5f;
                    const float kx = r.x + r.width * t;
                    RoundedRect({kx - d / 2, r.y + r.height / 2 - d / 2 + d * 0.06f, d, d}, d / 2,
                                faded(Color{0, 0, 0, 0.18f}));
                    RoundedRect({kx - d / 2, r.y + r.height / 2 - d / 2, d, d}, d / 2, faded(Color::White()));
                }
            }
        } else if (const auto* label = dynamic_cast<const Text*>(g)) {
            const UiMotion::Shown shown = motion_.Show(*label);
            PixelRect at = r;
            if (shown.zoom != 1.0f) {
                // Grows the rectangle about its centre: at a zoom of 1.2 a width of 100 becomes
                // 120 and starts 10 further left. The font size below takes the same factor.
                at = {r.x - r.width * (shown.zoom - 1) / 2, r.y - r.height * (shown.zoom - 1) / 2, r.width * shown.zoom,
                      r.height * shown.zoom};
            }
            const Face face = label->icon ? kIcon : label->bold ? kDisplay : kPlain;
            DrawText(
                at, shown.text,
                {label->fontSize * scale * zoom * shown.zoom, label->align, face, faded(label->color), label->outline});
        }
    }
    if (const ModelView* view = object.GetComponent<ModelView>(); view && drawModelView) {
        Flush();  // what lies under the view is drawn before it
        const PixelRect screen{0, 0, static_cast<float>(Screen::width()), screenHeight};
        drawModelView(*view, r, clips_.empty() ? screen : clips_.back());
        // The callback may leave its own program, viewport, depth test and scissor behind, so the
        // batch state and the current clip are set again before more quads are drawn.
        BeginBatches();
        ApplyClip();
    }
    const bool clips = object.GetComponent<ScrollRect>() != nullptr;
    // Only the children are clipped; the object's own graphics were queued before and go out under
    // the previous clip.
    if (clips) PushClip(r);
    for (const Transform* child : object.transform().children()) {
        const GameObject& o = *child->gameObject();
        if (o.GetComponent<Canvas>()) continue;  // drawn in its own turn
        Visit(o, ui_layout::ChildFrame(frame, o), scale, alpha);
    }
    if (clips) PopClip();
}

void UiPainter::PushClip(const PixelRect& r) {
    // Quads already waiting belong to the old clip, so they are drawn before the scissor changes.
    Flush();
    PixelRect c = r;
    if (!clips_.empty()) {  // inside another list: the overlap of both
        const PixelRect& o = clips_.back();
        const float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        const float x1 = std::min(c.x + c.width, o.x + o.width), y1 = std::min(c.y + c.height, o.y + o.height);
        // An outer clip from 0 to 100 and an inner one from 80 to 150 leave 80 to 100. Where they
        // do not meet, the size becomes zero and nothing inside is drawn.
        c = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    clips_.push_back(c);
    ApplyClip();
}

// Must pair with an earlier PushClip, as the list may not be empty here. The flush comes first so
// that the clipped quads go out while their scissor still holds.
void UiPainter::PopClip() {
    Flush();
    clips_.pop_back();
    ApplyClip();
}

void UiPainter::ApplyClip() {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // GL counts scissor rows from the bottom.
    const PixelRect& c = clips_.back();
    // Rounded outwards, so partly covered pixels stay visible: x = 10.4 with a width of 20.3 gives
    // columns 10 up to 31, a width of 21.
    const auto x = static_cast<GLint>(std::floor(c.x));
    const auto top = static_cast<GLint>(std::floor(c.y));
    const auto w = static_cast<GLsizei>(std::ceil(c.x + c.width)) - x;
    const auto h = static_cast<GLsizei>(std::ceil(c.y + c.height)) - top;
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative width or height, so both are held at zero or more.
    glScissor(x, Screen::height() - (top + h), std::max(w, 0), std::max(h, 0));
}

// Sets the state Flush depends on. It runs at the start of Draw and again after each model view.
void UiPainter::BeginBatches() {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's alpha builds up as coverage. Drawing alpha 0.5
    // over an opaque pixel gives 0.5 + 0.5 = 1; with the colour's factors it would drop to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, Screen::width(), Screen::height());
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glUniform1i(textureUniform_, 0);
    // The sampler reads unit 0, and the glBindTexture calls in this painter act on the active
    // unit, so the two have to agree.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

// Paints one frame from back to front, in the order of the code. Work on motion_ falls between its
// Begin and End.
void UiPainter::Draw(const Engine& engine, const std::string& overlay, FrameStats& stats) {
    ++frame_;
    stats_ = &stats;
    motion_.Begin(static_cast<double>(SDL_GetTicks64()) / 1000.0);
    clips_.clear();
    BeginBatches();
    // Drawn before everything else, so the flash colours the scene but not the interface.
    if (flash.a > 0.0f)
        RoundedRect({0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, 0.0f, flash);
    for (const WorldLabel& l : labels) {
        // The display face with a dark outline, as every text over the road, so it reads on any theme.
        const Color outline{0.08f, 0.08f, 0.12f, l.color.a * 0.85f};
        // The box is four type sizes wide and 1.4 high, so longer text wraps inside it, and the
        // lines are centred on its height.
        DrawText({l.x, l.y, l.pixels * 4, l.pixels * 1.4f}, l.text,
                 {l.pixels, TextAlign::Left, kDisplay, l.color, outline});
    }

    std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
    // The stable sort keeps canvases of equal order in the sequence they were found, so their
    // overlap is not shuffled by the sorting.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    DrawMarks(MarkLayer::Under);
    bool marksDrawn = false;
    for (const Canvas* canvas : canvases) {
        // The upper marks go in just before the first canvas with an order above 0. When there is
        // none, they are drawn after the loop.
        if (!marksDrawn && canvas->sortingOrder > 0) {
            DrawMarks(MarkLayer::Over);
            marksDrawn = true;
        }
        const GameObject& root = *canvas->gameObject();
        const Transform* parent = root.transform().parent();
        // Visit does not enter nested canvases from their parents, so the fading of the groups
        // above is fetched here. It starts from the parent because Visit applies the root's own
        // groups itself.
        const float above = parent ? CanvasGroup::EffectiveAlpha(*parent->gameObject()) : 1.0f;
        Visit(root, ui_layout::CanvasFrame(*canvas), canvas->scaleFactor(), above);
    }
    if (!marksDrawn) DrawMarks(MarkLayer::Over);
    FocusRing();
    if (!overlay.empty()) {
        // One sixtieth of the screen's height, but at least 14 pixels: 1080 rows give 18.
        const float px = std::max(14.0f, static_cast<float>(Screen::height()) / 60.0f);
        const float width = static_cast<float>(Screen::width()) - 16.0f;
        RoundedRect({8, 8, width, px * 1.8f}, px * 0.4f, Color{0, 0, 0, 0.55f});
        // The text box is four times as wide as the strip, so a long line runs on instead of
        // wrapping into a second row.
        DrawText({8 + px * 0.5f, 8, width * 4.0f, px * 1.8f}, overlay, {px, TextAlign::Left, kPlain, Color::White()});
    }
    Flush();
    // A scissor left on would also limit the next glClear, so it is switched off for whoever draws
    // next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // The counters belong to the caller, so the pointer is not kept past this call; Flush and
    // DrawText test it before counting.
    stats_ = nullptr;
    motion_.End();

    // Both sweeps come after the last Flush, since waiting quads may still use these textures. A
    // picture's texture goes once its name can no longer be found.
    std::erase_if(pictures_, [](auto& entry) {
        if (Pictures::Find(entry.first)) return false;
        glDeleteTextures(1, &entry.second.texture);
        return true;
    });
    std::erase_if(texts_, [this](auto& entry) {
        // Text last drawn in frame 100 is kept up to frame 279 and deleted in frame 280.
        if (frame_ - entry.second.lastFrame < kTextKeepFrames) return false;
        glDeleteTextures(1, &entry.second.texture);
        return true;
    });
}

}  // namespace engine
