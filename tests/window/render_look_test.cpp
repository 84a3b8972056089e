// The look the renderer picks: the light one for software GL, the full one elsewhere, and the environment's
// switches over either.
#include "engine/gl/render_look.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

using engine::gl::ChooseRenderLook;
using engine::gl::IsSoftwareGl;

TEST(RenderLook, SoftwareGlIsFoundByItsName) {
    for (const char* name :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Google SwiftShader",
          "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", "Software Rasterizer"})
        EXPECT_TRUE(IsSoftwareGl(name)) << name;
    // The first name holds "LLVM" yet must count as hardware, so a match on that word alone would
    // fail here. An empty name counts as hardware too.
    for (const char* name : {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", "Mali-G78", "Adreno (TM) 650",
                             "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""})
        EXPECT_FALSE(IsSoftwareGl(name)) << name;
}

TEST(RenderLook, TheSwitchesOverTheChoice) {
    // One row: the renderer's name and the variables set for it, then the look expected. `light`
    // also settles the facets, the culling and whether a reason is given.
    struct Case {
        const char* renderer;
        std::vector<std::pair<const char*, const char*>> env;
        bool light;
        int samples;
        int shadowMap;
        bool shadows;
        bool scenery;
    };
    // The first two rows give each look's defaults; the others change them by switches. On
    // llvmpipe, ZESTRUN_MSAA=on brings 4 samples but the look stays light with its 512 shadow map,
    // while ZESTRUN_SHADOWS=off clears `shadows` and leaves the size at 512. An unknown
    // ZESTRUN_LOOK leaves the choice to the renderer's name.
    const Case cases[] = {
        {"Mali-G78", {}, false, 4, 1024, true, true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", {}, true, 0, 512, true, true},
        {"llvmpipe", {{"ZESTRUN_LOOK", "full"}}, false, 4, 1024, true, true},
        {"Mali-G78", {{"ZESTRUN_LOOK", "light"}}, true, 0, 512, true, true},
        {"llvmpipe", {{"ZESTRUN_MSAA", "on"}}, true, 4, 512, true, true},
        {"llvmpipe", {{"ZESTRUN_SHADOWS", "on"}}, true, 0, 1024, true, true},
        {"llvmpipe", {{"ZESTRUN_SHADOWS", "off"}}, true, 0, 512, false, true},
        {"Mali-G78", {{"ZESTRUN_MSAA", "off"}, {"ZESTRUN_SCENERY", "off"}}, false, 0, 1024, true, false},
        {"Mali-G78", {{"ZESTRUN_LOOK", "bogus"}}, false, 4, 1024, true, true},
    };
    for (const Case& c : cases) {
        // The environment belongs to the whole process, so a switch from the row before, or from
        // the shell that started the test, would otherwise leak into this row.
        for (const char* name : {"ZESTRUN_LOOK", "ZESTRUN_MSAA", "ZESTRUN_SHADOWS", "ZESTRUN_SCENERY"}) unsetenv(name);
        std::string what = c.renderer;
        for (const auto& [name, value] : c.env) {
            setenv(name, value, 1);
            what += std::string(" ") + name + "=" + value;
        }
        const engine::gl::RenderLook look = ChooseRenderLook(c.renderer);
        EXPECT_EQ(look.light, c.light) << what;
        EXPECT_EQ(look.fewerFacets, c.light) << what;
        EXPECT_EQ(look.cullBackFaces, c.light) << what;  // the full look keeps every sample a GPU would draw
        EXPECT_EQ(look.samples, c.samples) << what;
        EXPECT_EQ(look.shadowMapSize, c.shadowMap) << what;
        EXPECT_EQ(look.shadows, c.shadows) << what;
        EXPECT_EQ(look.scenery, c.scenery) << what;
        // The reason is empty exactly when the look is full, even when ZESTRUN_LOOK=full forces
        // that on llvmpipe.
        EXPECT_EQ(look.reason.empty(), !c.light) << what;
    }
    // The last row's switch must not reach tests that run later in this process.
    for (const char* name : {"ZESTRUN_LOOK", "ZESTRUN_MSAA", "ZESTRUN_SHADOWS", "ZESTRUN_SCENERY"}) unsetenv(name);
}

}  // namespace
