// RenderLook: how much of the look the renderer draws, chosen once as it starts (internal).
//
// The full look: the world multisampled 4x, the sun's shadows from a 1024 x 1024 map and every shape of the
// scenery at full detail. Software GL (llvmpipe, softpipe, SwiftShader) shades every vertex on the game's own
// thread and every pixel on the CPU's other cores, so where the renderer finds it, it picks the light look: one
// sample a pixel, a 512 x 512 shadow map, the scenery's round shapes with fewer facets beyond
// kDetailDistance and in the shadow pass, and the faces turned away from the view left out (about half of what
// software GL sets up; on a shape's outline a sample may then show its front where its back won a tie). The choice is
// logged once. The environment overrides it:
//   ZESTRUN_LOOK=full|light      the whole look, whatever the GL (auto, the default, chooses by the GL's name)
//   ZESTRUN_SHADOWS=off|on       no shadows, or the full look's shadow map
//   ZESTRUN_MSAA=off|on          one sample a pixel, or four
//   ZESTRUN_SCENERY=off          none of the drawing-only shapes (the scenery and the road's dressing)
#pragma once

#include <string>
#include <string_view>

namespace engine::gl {

struct RenderLook {
    static constexpr float kDetailDistance = 35.0f;  // the light look's scenery is faceted beyond this far

    bool light = false;          // the light look was chosen
    int samples = 4;             // a pixel, in the world's target
    bool shadows = true;         // the sun casts shadows
    int shadowMapSize = 1024;    // texels a side
    bool scenery = true;         // the drawing-only shapes are drawn
    bool fewerFacets = false;    // far scenery, and the scenery's shadows, drawn with the low-poly shapes
    bool cullBackFaces = false;  // the faces turned away from the view (or the sun) are skipped
    std::string reason;          // why the light look was chosen, for the log; empty for the full look
};

// The look for a GL that names itself `renderer` (GL_RENDERER), with the environment's overrides.
RenderLook ChooseRenderLook(std::string_view renderer);

// True for the names of software GL implementations.
bool IsSoftwareGl(std::string_view renderer);

}  // namespace engine::gl
