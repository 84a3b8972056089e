// The GLSL bodies of the 3D world's programs (internal; gl_program.h adds the #version line).
//
// Mesh instances carry, per instance: the model matrix (attributes 2..5), the
// normal matrix (6..8), the colour (9) and the surface (10: gloss, glow, and
// 1 for a box whose edges are shaded).
#pragma once

namespace engine::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace engine::shaders
