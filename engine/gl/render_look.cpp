/*
 * Settles the look in two steps: ZESTRUN_LOOK or the GL's name picks light or full, then the
 * single switches are laid over that result, so they win over either.
 */
#include "engine/gl/render_look.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine::gl {
namespace {

constexpr int kLightShadowMapSize = 512;

// An environment switch's value, or empty when it is not set.
std::string_view Switch(const char* name) {
    // The view points into the environment's own storage, so it must not outlive a change to that
    // variable.
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

}  // namespace

bool IsSoftwareGl(std::string_view renderer) {
    std::string lower(renderer);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

RenderLook ChooseRenderLook(std::string_view renderer) {
    RenderLook look;
    const std::string_view wanted = Switch("ZESTRUN_LOOK");
    if (wanted == "light") {
        look.light = true;
        look.reason = "ZESTRUN_LOOK=light";
    } else if (wanted != "full" && IsSoftwareGl(renderer)) {
        // Unset or unrecognised values also get here, so a misspelt one acts as auto.
        look.light = true;
        look.reason = "software GL (" + std::string(renderer) + ")";
    }
    if (look.light) {
        look.samples = 0;
        look.shadowMapSize = kLightShadowMapSize;
        look.fewerFacets = true;
        look.cullBackFaces = true;
    }
    const std::string_view shadows = Switch("ZESTRUN_SHADOWS"), msaa = Switch("ZESTRUN_MSAA");
    if (shadows == "off") look.shadows = false;
    // A fresh RenderLook supplies the default: under the light look 512 returns to 1024, while
    // fewerFacets and cullBackFaces stay set.
    if (shadows == "on") look.shadowMapSize = RenderLook{}.shadowMapSize;
    if (msaa == "off") look.samples = 0;
    if (msaa == "on") look.samples = RenderLook{}.samples;
    look.scenery = Switch("ZESTRUN_SCENERY") != "off";
    return look;
}

}  // namespace engine::gl
