#include "engine/gl/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/start_trace.h"
#include "engine/gl/frame_target.h"
#include "engine/gl/frustum.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/gl_program.h"
#include "engine/gl/png_file.h"
#include "engine/gl/primitives.h"
#include "engine/gl/render_look.h"
#include "engine/gl/shader_cache.h"
#include "engine/gl/shadow_map.h"
#include "engine/gl/thumbnail_painter.h"
#include "engine/gl/ui_painter.h"
#include "engine/gl/world_effects.h"
#include "engine/gl/world_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_view.h"
#include "engine/render/particle_system.h"
#include "engine/render/picture.h"
#include "engine/render/screen.h"
#include "engine/render/static_meshes.h"
#include "engine/render/visual_effects.h"

namespace engine {

using namespace gl;

namespace {

constexpr int kMeshKinds = 7;
constexpr int kInstanceFloats = 16 + 9 + 4 + 3;  // model matrix, normal matrix, colour, surface
constexpr std::size_t kMaxParticles = 4000;

// The mesh shader draws opaque surfaces, so a colour's alpha is free to carry
// the material's pattern: kPatternStripes for stripes, else the alpha itself.
constexpr float kPatternStripes = 2.0f;

float PatternCode(const Material* material, float alpha) {
    return material && material->pattern == MaterialPattern::Stripes ? kPatternStripes : alpha;
}

const Vector3 kSun = Vector3{-0.5f, -0.8f, 0.42f}.normalized();  // the direction the sunlight travels
constexpr float kFogStart = 70.0f;     // the world starts fading into the horizon this far from the eye
constexpr float kFogEnd = 230.0f;      // and is gone into it here
constexpr float kShadowReach = 75.0f;  // the ground in view this far ahead gets shadows
constexpr float kShadowSlack = 0.5f;   // sunward of a caster, what its shadow's depth bias still reaches

using Particle = WorldEffects::Spark;  // a particle system's sprites fall like the effects' debris

// What the window keeps of a particle system: the sprites themselves (the
// engine only keeps the timing).
struct Emitter {
    std::vector<Particle> particles;
    float owed = 0.0f;  // fractional particles carried to the next frame
    std::uint64_t seenFrame = 0;
    const ModelView* view = nullptr;  // drawn in that view, not in the world
};

// Where a frame, a model view or a thumbnail is drawn from.
struct View {
    Vector3 eye{};
    Quaternion rotation{};
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    float aspect = 1.0f;
    Color fog = Color::Black();
    bool fogged = true;  // the world fades into the clear colour; a model on a stage does not
};

// The rotation as three columns.
std::array<Vector3, 3> Columns(Quaternion q) {
    return {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
}

// Where a transform is drawn: moved by its drawn offsets (the motion between physics steps, the game's looks),
// or at its pose itself when `moved` is false (ZESTRUN_MOTION=off).
DrawnPose Drawn(const Transform& t, bool moved) {
    return moved ? t.drawnPose() : DrawnPose{t.position(), t.rotation(), t.lossyScale()};
}

View CameraView(const Camera& camera, float aspect, bool moved) {
    const DrawnPose t = Drawn(camera.transform(), moved);
    return {t.position,          t.rotation, camera.fieldOfView,     camera.nearClipPlane,
            camera.farClipPlane, aspect,     camera.backgroundColor, true};
}

// Looking at `target` from `distance` away, tilted down by `pitch`, turned by `yaw` (degrees).
View OrbitView(Vector3 target, Quaternion frame, float distance, float pitch, float yaw, float fov, float aspect) {
    View v;
    v.rotation = frame * Quaternion::Euler(pitch, yaw, 0.0f);
    v.eye = target - v.rotation * Vector3::forward() * distance;
    v.fieldOfView = fov;
    v.nearPlane = std::max(distance * 0.05f, 0.01f);
    v.farPlane = distance * 4.0f + 10.0f;
    v.aspect = aspect;
    v.fogged = false;
    return v;
}

Mat4 ViewProjection(const View& camera) {
    const float aspect = camera.aspect;
    const auto r = Columns(camera.rotation);
    const Vector3 p = camera.eye;
    Mat4 view;
    for (int i = 0; i < 3; ++i) {  // rows of the inverse rotation are its columns
        view.m[0 * 4 + i] = i == 0 ? r[0].x : (i == 1 ? r[1].x : r[2].x);
        view.m[1 * 4 + i] = i == 0 ? r[0].y : (i == 1 ? r[1].y : r[2].y);
        view.m[2 * 4 + i] = i == 0 ? r[0].z : (i == 1 ? r[1].z : r[2].z);
        view.m[3 * 4 + i] = -Dot(r[static_cast<std::size_t>(i)], p);
    }
    const float n = std::max(camera.nearPlane, 0.001f);
    const float f = std::max(camera.farPlane, n + 0.01f);
    const float focal = 1.0f / std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    // Camera space looks along +z (left-handed): clip w is the distance ahead.
    Mat4 proj;
    proj.m[0] = focal / aspect;
    proj.m[5] = focal;
    proj.m[10] = (f + n) / (f - n);
    proj.m[11] = 1.0f;
    proj.m[14] = -2.0f * f * n / (f - n);
    proj.m[15] = 0.0f;
    return proj * view;
}

}  // namespace

struct Renderer::Impl {
    ShaderCache programs;
    GLuint meshProgram = 0;
    GLint meshViewProjection = -1, meshLight = -1, meshCamera = -1, meshFogColor = -1, meshFog = -1;
    GLint meshLightViewProjection = -1, meshShadowMap = -1, meshShadowOn = -1, meshShadowTexel = -1;
    GLuint depthProgram = 0;
    GLint depthLightViewProjection = -1;
    GLuint skyProgram = 0, skyVao = 0;
    GLint skyForward = -1, skyRight = -1, skyUp = -1, skyTanHalf = -1, skyHorizon = -1, skyZenith = -1, skySun = -1;
    ShadowMap shadow;
    bool shadows = false;  // the sun casts shadows (the map was made and they are not switched off)
    RenderLook look;       // what is drawn of the look (render_look.h)
    bool motion = true;    // draws at the drawn poses (motion between physics steps, looks), unless switched off
    FrameTarget target;
    bool worldDrawn = false;  // a world was drawn: the next ones are multisampled
    WorldEffects effects;
    std::array<GLuint, kMeshKinds> meshVao{};
    std::array<GLuint, kMeshKinds> meshVbo{};
    std::array<GLuint, kMeshKinds> meshIndexVbo{};
    std::array<GLsizei, kMeshKinds> meshIndices{};
    std::array<GLsizei, kMeshKinds> meshClockwise{};  // the first of the two facing groups (primitives.h)
    std::array<float, kMeshKinds> meshRadius{};
    std::array<GLuint, kMeshKinds> instanceVbo{};
    std::array<std::vector<float>, 2 * kMeshKinds> instances;  // by kind, then the mirrored shapes by kind

    GLuint particleProgram = 0;
    GLint particleViewProjection = -1, particleRight = -1, particleUp = -1;
    GLuint particleVao = 0, particleCornerVbo = 0, particleInstanceVbo = 0;
    std::unordered_map<const ParticleSystem*, Emitter> emitters;
    std::vector<float> particleData;
    std::mt19937 random{12345u};
    std::uint64_t frame = 0;

    UiPainter ui;
    ThumbnailPainter thumbnails{[this](const std::vector<MeshRenderer*>& renderers, const ThumbnailShot& shot) {
        DrawMeshes(
            renderers,
            OrbitView(shot.centre, Quaternion::identity(), shot.distance, shot.pitch, shot.yaw, shot.fieldOfView, 1.0f),
            thumbnailStats);
    }};
    FrameStats thumbnailStats;  // the thumbnails drawn before this frame: counted in the frame's

    ~Impl() {
        if (!glDeleteProgram) return;  // no context was ever made
        glDeleteProgram(meshProgram);
        glDeleteProgram(particleProgram);
        glDeleteProgram(depthProgram);
        glDeleteProgram(skyProgram);
        glDeleteVertexArrays(1, &skyVao);
        glDeleteVertexArrays(kMeshKinds, meshVao.data());
        glDeleteBuffers(kMeshKinds, meshVbo.data());
        glDeleteBuffers(kMeshKinds, meshIndexVbo.data());
        glDeleteBuffers(kMeshKinds, instanceVbo.data());
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleCornerVbo);
        glDeleteBuffers(1, &particleInstanceVbo);
    }

    bool InitMeshes(std::string& error) {
        meshProgram = programs.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
        if (!meshProgram) return false;
        meshLightViewProjection = glGetUniformLocation(meshProgram, "uLightViewProjection");
        meshShadowMap = glGetUniformLocation(meshProgram, "uShadowMap");
        meshShadowOn = glGetUniformLocation(meshProgram, "uShadowOn");
        meshShadowTexel = glGetUniformLocation(meshProgram, "uShadowTexel");
        depthProgram = programs.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error);
        if (!depthProgram) return false;
        depthLightViewProjection = glGetUniformLocation(depthProgram, "uLightViewProjection");
        meshViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
        meshLight = glGetUniformLocation(meshProgram, "uLightDirection");
        meshCamera = glGetUniformLocation(meshProgram, "uCameraPosition");
        meshFogColor = glGetUniformLocation(meshProgram, "uFogColor");
        meshFog = glGetUniformLocation(meshProgram, "uFog");
        glGenVertexArrays(kMeshKinds, meshVao.data());
        glGenBuffers(kMeshKinds, meshVbo.data());
        glGenBuffers(kMeshKinds, meshIndexVbo.data());
        glGenBuffers(kMeshKinds, instanceVbo.data());
        for (int k = 0; k < kMeshKinds; ++k) {
            const PrimitiveMesh mesh = BuildPrimitive(static_cast<MeshKind>(k));
            meshIndices[k] = static_cast<GLsizei>(mesh.indices.size());
            meshClockwise[k] = static_cast<GLsizei>(mesh.clockwise);
            meshRadius[k] = mesh.radius;
            glBindVertexArray(meshVao[k]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndexVbo[k]);
            // The indices in the order built, then by facing (for the light look, which skips faces turned away).
            std::vector<std::uint16_t> both = mesh.indices;
            both.insert(both.end(), mesh.byFacing.begin(), mesh.byFacing.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(both.size() * sizeof(std::uint16_t)),
                         both.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, meshVbo[k]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                         mesh.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[k]);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            struct Slot {
                GLuint location;
                GLint size;
                int offset;
            };
            const Slot slots[] = {{2, 4, 0},  {3, 4, 4},  {4, 4, 8},  {5, 4, 12}, {6, 3, 16},
                                  {7, 3, 19}, {8, 3, 22}, {9, 4, 25}, {10, 3, 29}};
            for (const Slot& s : slots) {
                glEnableVertexAttribArray(s.location);
                glVertexAttribPointer(s.location, s.size, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(static_cast<std::size_t>(s.offset) * sizeof(float)));
                glVertexAttribDivisor(s.location, 1);
            }
        }
        glBindVertexArray(0);
        return true;
    }

    bool InitParticles(std::string& error) {
        particleProgram = programs.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error);
        if (!particleProgram) return false;
        particleViewProjection = glGetUniformLocation(particleProgram, "uViewProjection");
        particleRight = glGetUniformLocation(particleProgram, "uRight");
        particleUp = glGetUniformLocation(particleProgram, "uUp");
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleCornerVbo);
        glGenBuffers(1, &particleInstanceVbo);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
        return true;
    }

    // Appends one instance: the model matrix's columns, the normal matrix, the colour and the surface. Where the
    // look skips faces turned away, a shape mirrored by its scale goes to a list of its own: its faces wind the
    // other way round.
    void Instance(MeshKind kind, Vector3 m0, Vector3 m1, Vector3 m2, Vector3 p, Vector3 s, Color c, Vector3 surface) {
        auto inverse = [](float v) { return std::fabs(v) > 1e-5f ? 1.0f / v : 1e5f; };
        const Vector3 n0 = m0 * (inverse(s.x) * inverse(s.x)), n1 = m1 * (inverse(s.y) * inverse(s.y)),
                      n2 = m2 * (inverse(s.z) * inverse(s.z));
        const bool mirrored = look.cullBackFaces && Dot(Cross(m0, m1), m2) < 0.0f;
        std::vector<float>& list = instances[static_cast<std::size_t>(kind) + (mirrored ? kMeshKinds : 0)];
        list.insert(list.end(), {m0.x, m0.y, m0.z, 0.0f, m1.x, m1.y, m1.z, 0.0f,      m2.x,      m2.y,     m2.z,
                                 0.0f, p.x,  p.y,  p.z,  1.0f, n0.x, n0.y, n0.z,      n1.x,      n1.y,     n1.z,
                                 n2.x, n2.y, n2.z, c.r,  c.g,  c.b,  c.a,  surface.x, surface.y, surface.z});
    }

    static Vector3 Surface(const Material* m, MeshKind kind) {
        return {m ? m->gloss : 0.0f, m ? m->glow : 0.0f, m && m->shadedEdges && kind == MeshKind::Box ? 1.0f : 0.0f};
    }

    // Which pass shapes are collected for: the world seen by the main camera, the sun's shadow map of it, or a
    // model on a stage (a model view or a thumbnail, never squashed or faceted).
    enum class Pass { World, Shadow, Stage };

    // What a pass keeps: shapes inside its view and, for the sun's map, only casters whose shadow can fall on
    // something the camera sees (the shape swept along the sunlight through the map's depth, against the camera's
    // planes, widened by the texels the shadow's filter reads).
    struct Cull {
        const Frustum& view;
        const Frustum* receivers = nullptr;
        Vector3 sweep{};
        float widen = 0.0f;

        bool Cast(Vector3 c, float r) const {
            return !receivers || receivers->SweptSphereInPlanes(c, r + widen, sweep);
        }
        bool Visible(Vector3 c, float r) const { return view.SphereVisible(c, r) && Cast(c, r); }
        bool InPlanes(Vector3 c, float r) const { return view.SphereInPlanes(c, r) && Cast(c, r); }
    };

    // The renderers inside `frustum`, grouped by primitive (cleared first).
    void Collect(const std::vector<MeshRenderer*>& renderers, const Cull& frustum, Pass pass) {
        const bool squash = pass != Pass::Stage;
        for (auto& list : instances) list.clear();
        for (MeshRenderer* r : renderers) {
            if (!r->enabled) continue;
            const DrawnPose pose = Drawn(r->transform(), motion);
            Quaternion q = pose.rotation;
            Vector3 s = pose.scale;
            Vector3 p = pose.position;
            if (squash && effects.changesPoses() && !effects.DrawnPose(r, p, q, s)) continue;
            const auto cols = Columns(q);
            const auto kind = static_cast<std::size_t>(r->mesh);
            const float reach = meshRadius[kind] * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            if (!frustum.Visible(p, reach)) continue;
            const Material* m = r->drawnMaterial().get();
            Color c = m ? m->color : Color::White();
            c.a = PatternCode(m, c.a);
            const MeshKind drawn = pass == Pass::Stage ? r->mesh : Detail(r->mesh, p, frustum.view.eye(), pass);
            Instance(drawn, cols[0] * s.x, cols[1] * s.y, cols[2] * s.z, p, s, c, Surface(m, drawn));
        }
    }

    // The drawing-only placements of the world whose section is inside `frustum`.
    // The light look's faceted stand-in for a round shape of the world beyond its detail distance, and in the
    // shadow pass (the light look's small map hardly shows the facets).
    MeshKind Detail(MeshKind kind, Vector3 at, Vector3 eye, Pass pass) const {
        if (!look.fewerFacets || (kind != MeshKind::Sphere && kind != MeshKind::Cylinder)) return kind;
        const Vector3 d = at - eye;
        const float near = RenderLook::kDetailDistance;
        if (pass == Pass::World && d.x * d.x + d.y * d.y + d.z * d.z < near * near) return kind;
        return kind == MeshKind::Sphere ? MeshKind::LowSphere : MeshKind::LowCylinder;
    }

    void CollectStatic(const Engine& engine, const Cull& frustum, Color background, Pass pass) {
        if (!look.scenery) return;
        for (const StaticMeshes* list : engine.FindObjectsOfType<StaticMeshes>()) {
            for (const StaticMeshes::Section& section : list->sections()) {
                if (section.meshes.empty() || !frustum.Visible(section.centre, section.radius)) continue;
                // A section in view is tested shape by shape too, against the view's planes: across the road it
                // reaches far out of a narrow view, and what is culled costs software GL no vertices.
                for (std::size_t i = 0; i < section.meshes.size(); ++i) {
                    const StaticMesh& mesh = section.meshes[i];
                    if (pass == Pass::Shadow && !mesh.castsShadow) continue;
                    const float* m = section.models[i].data();
                    if (!frustum.InPlanes({m[12], m[13], m[14]}, section.reaches[i])) continue;
                    const Color base = mesh.material ? mesh.material->color : background;
                    const Color c = Color::Lerp(base, mesh.mix, mesh.amount);
                    const Vector3 p{m[12], m[13], m[14]};
                    const MeshKind kind = Detail(mesh.mesh, p, frustum.view.eye(), pass);
                    Instance(kind, {m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}, p, mesh.scale, c,
                             Surface(mesh.material.get(), kind));
                }
            }
        }
    }

    // What was collected, with the program in use: one instanced draw per primitive or, where the look skips the
    // faces turned away from the view, one of each of its two facing groups. Every shape is closed, so those
    // faces are hidden anyway, but for a sample on a shape's outline that either may take; software GL pays for
    // a triangle it sets up, hardly for one it skips.
    int Submit(FrameStats& stats) {
        if (look.cullBackFaces) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        int count = 0;
        for (std::size_t i = 0; i < instances.size(); ++i) {
            const std::vector<float>& list = instances[i];
            if (list.empty()) continue;
            const std::size_t k = i % kMeshKinds;
            const bool mirrored = i >= kMeshKinds;
            const auto n = static_cast<GLsizei>(list.size() / kInstanceFloats);
            glBindVertexArray(meshVao[k]);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[k]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(float)), list.data(),
                         GL_STREAM_DRAW);
            if (look.cullBackFaces) {
                const GLsizei all = meshIndices[k], clockwise = meshClockwise[k];
                DrawRange(all, clockwise, n, mirrored ? GL_CCW : GL_CW, stats);
                DrawRange(all + clockwise, all - clockwise, n, mirrored ? GL_CW : GL_CCW, stats);
            } else {
                DrawRange(0, meshIndices[k], n, GL_CCW, stats);
            }
            stats.triangles += static_cast<long>(meshIndices[k] / 3) * n;
            count += n;
        }
        glBindVertexArray(0);
        glFrontFace(GL_CCW);
        glDisable(GL_CULL_FACE);
        return count;
    }

    // `count` indices from `first` of the bound primitive's element buffer, `instances` times, the faces wound
    // `front` in the window facing the view.
    static void DrawRange(GLsizei first, GLsizei count, GLsizei instances, GLenum front, FrameStats& stats) {
        if (count == 0) return;
        glFrontFace(front);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                                reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(std::uint16_t)),
                                instances);
        ++stats.drawCalls;
    }

    // The look for this GL and the environment's switches (render_look.h), said once in the log.
    void ChooseLook() {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        look = ChooseRenderLook(name ? name : "");
        if (look.light)
            Log("RENDER", "the light look for " + look.reason + ": " +
                              (look.samples ? "multisampled" : "one sample a pixel") + ", a " +
                              std::to_string(look.shadowMapSize) +
                              " shadow map, far scenery with fewer facets (ZESTRUN_LOOK=full draws the full look)");
        std::string shadowError;
        shadows = look.shadows && shadow.Init(look.shadowMapSize, shadowError);
        if (!shadowError.empty()) LogWarning("RENDER", shadowError + "; drawing without shadows");
        target.Init(look.samples);
    }

    // Every program is built: the compiler's own memory can go (a later program brings it back).
    void LogShaders() {
        glReleaseShaderCompiler();
        const ShaderCache::Counts& n = programs.counts();
        char spent[64];
        std::snprintf(spent, sizeof spent, "%.1f ms", n.milliseconds);
        TraceNote(std::string("renderer: of which the programs ") + spent);
        if (!programs.enabled()) return;
        Log("RENDER", "shader cache " + programs.folder().string() + ": " + std::to_string(n.loaded) + " loaded, " +
                          std::to_string(n.compiled) + " compiled");
    }

    // Fog distances of a view: past the end everything is the horizon's colour.
    static std::pair<float, float> FogOf(const View& camera) {
        const float far = std::max(camera.farPlane, 1.0f);
        return {std::min(kFogStart, far * 0.5f), std::min(kFogEnd, far)};
    }

    // The mesh program's uniforms for one view; shadows only where the world is drawn with them.
    void UseMeshProgram(const View& camera, const Mat4& viewProjection, bool shadowed) {
        glUseProgram(meshProgram);
        glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform3f(meshLight, kSun.x, kSun.y, kSun.z);
        glUniform3f(meshCamera, camera.eye.x, camera.eye.y, camera.eye.z);
        glUniform4f(meshFogColor, camera.fog.r, camera.fog.g, camera.fog.b, 1.0f);
        const auto [fogStart, fogEnd] = FogOf(camera);
        if (camera.fogged)
            glUniform2f(meshFog, fogStart, fogEnd);
        else
            glUniform2f(meshFog, 1e6f, 2e6f);
        glUniform1f(meshShadowOn, shadowed ? 1.0f : 0.0f);
        glUniform1i(meshShadowMap, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowed ? shadow.texture() : 0);
        glUniformMatrix4fv(meshLightViewProjection, 1, GL_FALSE, shadow.lightViewProjection().m);
        glUniform2f(meshShadowTexel, shadow.texel(), shadow.texel());
    }

    // A model view or a thumbnail: the renderers alone, no shadows.
    int DrawMeshes(const std::vector<MeshRenderer*>& renderers, const View& camera, FrameStats& stats) {
        const Mat4 viewProjection = ViewProjection(camera);
        const Frustum frustum(viewProjection, camera.eye, std::max(camera.farPlane, 1.0f));
        Collect(renderers, {frustum}, Pass::Stage);
        UseMeshProgram(camera, viewProjection, false);
        return Submit(stats);
    }

    // The sun's depth map over the road in view: what the world's renderers and placements cast.
    void DrawShadowMap(const Engine& engine, const std::vector<MeshRenderer*>& renderers, const View& camera,
                       FrameStats& stats) {
        const auto cols = Columns(camera.rotation);
        const float ty = std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
        const float tx = ty * camera.aspect;
        const Vector3 corners[4] = {
            (cols[2] - cols[0] * tx - cols[1] * ty).normalized(), (cols[2] + cols[0] * tx - cols[1] * ty).normalized(),
            (cols[2] - cols[0] * tx + cols[1] * ty).normalized(), (cols[2] + cols[0] * tx + cols[1] * ty).normalized()};
        shadow.Fit(camera.eye, corners, kSun, kShadowReach);
        const Frustum light(shadow.lightViewProjection(), camera.eye, 1e6f);
        const Frustum seen(ViewProjection(camera), camera.eye, 1e6f);
        const Cull cull{light, &seen, kSun * shadow.depth(), 2.0f * shadow.texelWorld() + kShadowSlack};
        Collect(renderers, cull, Pass::Shadow);
        CollectStatic(engine, cull, camera.fog, Pass::Shadow);
        shadow.Begin();
        glUseProgram(depthProgram);
        glUniformMatrix4fv(depthLightViewProjection, 1, GL_FALSE, shadow.lightViewProjection().m);
        Submit(stats);
        shadow.End();
    }

    // The sky behind the world: the theme's background at the horizon, deeper above.
    void DrawSky(const View& camera) {
        const auto cols = Columns(camera.rotation);
        const float ty = std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
        const Color h = camera.fog;
        const Color z{h.r * 0.62f + 0.02f, h.g * 0.62f + 0.06f, h.b * 0.62f + 0.18f, 1.0f};
        glUseProgram(skyProgram);
        glUniform3f(skyForward, cols[2].x, cols[2].y, cols[2].z);
        glUniform3f(skyRight, cols[0].x, cols[0].y, cols[0].z);
        glUniform3f(skyUp, cols[1].x, cols[1].y, cols[1].z);
        glUniform2f(skyTanHalf, ty * camera.aspect, ty);
        glUniform3f(skyHorizon, h.r, h.g, h.b);
        glUniform3f(skyZenith, z.r, z.g, z.b);
        glUniform3f(skySun, -kSun.x, -kSun.y, -kSun.z);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    bool InitSky(std::string& error) {
        skyProgram = programs.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
        if (!skyProgram) return false;
        skyForward = glGetUniformLocation(skyProgram, "uForward");
        skyRight = glGetUniformLocation(skyProgram, "uRight");
        skyUp = glGetUniformLocation(skyProgram, "uUp");
        skyTanHalf = glGetUniformLocation(skyProgram, "uTanHalf");
        skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
        skyZenith = glGetUniformLocation(skyProgram, "uZenith");
        skySun = glGetUniformLocation(skyProgram, "uSun");
        glGenVertexArrays(1, &skyVao);
        return true;
    }

    // The main camera's world: shadows, sky, meshes and particles, multisampled, then resolved. The first
    // world is drawn straight into the window: building the multisampled target and the shaders' multisampled
    // variants costs llvmpipe about 80 ms, and the game's first picture should not wait for smooth edges,
    // which the next frame brings.
    void DrawWorld(const Engine& engine, const Camera& camera, int w, int h, FrameStats& stats) {
        const View view = CameraView(camera, static_cast<float>(w) / static_cast<float>(h), motion);
        const std::vector<MeshRenderer*> renderers = WorldRenderers(engine);
        if (shadows) DrawShadowMap(engine, renderers, view, stats);
        const bool multisampled = worldDrawn;
        worldDrawn = true;
        if (multisampled)
            target.Bind(w, h);
        else
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(view);
        DepthPass();
        const Mat4 viewProjection = ViewProjection(view);
        const Frustum frustum(viewProjection, view.eye, FogOf(view).second);
        Collect(renderers, {frustum}, Pass::World);
        CollectStatic(engine, {frustum}, view.fog, Pass::World);
        UseMeshProgram(view, viewProjection, shadows);
        stats.meshInstances = Submit(stats);
        DrawParticles(view, nullptr, stats);
        if (multisampled) target.Resolve();
        glViewport(0, 0, w, h);
        ui.labels.clear();
        for (const WorldEffects::ScreenLabel& l : effects.Labels(viewProjection, w, h))
            ui.labels.push_back({l.x, l.y, l.text, l.pixels, l.color});
        ui.flash = effects.flash();
        effects.PlaceMarks(viewProjection, w, h);
    }

    void SimulateParticles(const Engine& engine, float dt) {
        ++frame;
        effects.Update(dt);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_real_distribution<float> share(0.55f, 1.0f);
        for (ParticleSystem* system : engine.FindObjectsOfType<ParticleSystem>()) {
            if (!system->enabled() || !system->isPlaying()) continue;
            Emitter& e = emitters[system];
            e.seenFrame = frame;
            e.view = ModelView::Of(*system->gameObject());
            if (system->isEmitting()) {
                e.owed += system->rate * dt;
                const Vector3 origin = system->transform().position();
                while (e.owed >= 1.0f && e.particles.size() < kMaxParticles) {
                    e.owed -= 1.0f;
                    Vector3 d{unit(random), std::fabs(unit(random)) + 0.25f, unit(random)};
                    d = d.normalized() * (system->speed * share(random));
                    e.particles.push_back({origin, d, 0.0f, system->lifetime * share(random),
                                           system->size * share(random), 6.0f, system->startColor});
                }
            }
        }
        for (auto it = emitters.begin(); it != emitters.end();) {
            Emitter& e = it->second;
            for (Particle& p : e.particles) {
                p.age += dt;
                p.velocity.y -= p.gravity * dt;
                p.position += p.velocity * dt;
            }
            std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.lifetime; });
            // A system that is gone or stopped playing drops its sprites.
            if (e.seenFrame != frame)
                it = emitters.erase(it);
            else
                ++it;
        }
    }

    // The particles of one view (null: the world's).
    void DrawParticles(const View& camera, const ModelView* view, FrameStats& stats) {
        particleData.clear();
        for (const auto& [system, e] : emitters) {
            if (e.view != view) continue;
            for (const Particle& p : e.particles) {
                const float life = 1.0f - p.age / std::max(p.lifetime, 1e-3f);
                particleData.insert(particleData.end(),
                                    {p.position.x, p.position.y, p.position.z, p.size * (0.6f + 0.4f * life), p.color.r,
                                     p.color.g, p.color.b, p.color.a * std::min(1.0f, life * 1.5f)});
            }
        }
        if (!view) effects.AppendSparks(particleData);
        if (particleData.empty()) return;
        glUseProgram(particleProgram);
        const Mat4 viewProjection = ViewProjection(camera);
        glUniformMatrix4fv(particleViewProjection, 1, GL_FALSE, viewProjection.m);
        const auto cols = Columns(camera.rotation);
        glUniform3f(particleRight, cols[0].x, cols[0].y, cols[0].z);
        glUniform3f(particleUp, cols[1].x, cols[1].y, cols[1].z);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particleData.size() / 8));
        ++stats.drawCalls;
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    // The world's renderers: every one on an active object, except those on a model view's stage.
    static std::vector<MeshRenderer*> WorldRenderers(const Engine& engine) {
        std::vector<MeshRenderer*> list = engine.FindObjectsOfType<MeshRenderer>();
        const std::vector<ModelView*> views = engine.FindObjectsOfType<ModelView>();
        if (views.empty()) return list;  // the usual frame: nothing to leave out
        std::erase_if(list, [&views](const MeshRenderer* r) {
            return std::any_of(views.begin(), views.end(),
                               [r](const ModelView* v) { return r->transform().IsChildOf(&v->transform()); });
        });
        return list;
    }

    static void DepthPass() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }

    // A model view's objects, drawn into its rectangle over a cleared depth buffer.
    void DrawModelView(const ModelView& view, const UiPainter::PixelRect& rect, const UiPainter::PixelRect& clip,
                       FrameStats& stats) {
        const float x0 = std::max(rect.x, clip.x), y0 = std::max(rect.y, clip.y);
        const float x1 = std::min(rect.x + rect.width, clip.x + clip.width);
        const float y1 = std::min(rect.y + rect.height, clip.y + clip.height);
        if (x1 - x0 < 1.0f || y1 - y0 < 1.0f || rect.height < 1.0f) return;
        const int screenHeight = Screen::height();
        const auto Row = [screenHeight](float top, float height) {  // GL rows start at the bottom
            return static_cast<GLint>(std::lround(static_cast<float>(screenHeight) - top - height));
        };
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::lround(x0)), Row(y0, y1 - y0), static_cast<GLsizei>(std::lround(x1 - x0)),
                  static_cast<GLsizei>(std::lround(y1 - y0)));
        glViewport(static_cast<GLint>(std::lround(rect.x)), Row(rect.y, rect.height),
                   static_cast<GLsizei>(std::lround(rect.width)), static_cast<GLsizei>(std::lround(rect.height)));
        DepthPass();
        glClear(GL_DEPTH_BUFFER_BIT);
        const Transform& stage = view.transform();
        const View camera = OrbitView(stage.TransformPoint(view.target), stage.rotation(), view.distance, view.pitch,
                                      view.yaw, view.fieldOfView, rect.width / rect.height);
        std::vector<MeshRenderer*> renderers;
        view.gameObject()->GetComponentsInChildren<MeshRenderer>(renderers);
        stats.meshInstances += DrawMeshes(renderers, camera, stats);
        glEnable(GL_BLEND);
        DrawParticles(camera, &view, stats);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

bool Renderer::Init(const RendererConfig& config, std::string& error) {
    impl_->programs.Open(config.shaderCache);
    if (!impl_->InitMeshes(error) || !impl_->InitParticles(error) || !impl_->InitSky(error)) {
        error = "the renderer could not start: " + error;
        return false;
    }
    if (!impl_->ui.Init(impl_->programs, error)) return false;
    impl_->LogShaders();
    TracePhase("renderer: programs, meshes and fonts");
    impl_->ui.marks = &impl_->effects.marks();
    impl_->ui.drawModelView = [this](const ModelView& view, const UiPainter::PixelRect& rect,
                                     const UiPainter::PixelRect& clip) {
        impl_->DrawModelView(view, rect, clip, stats_);
    };
    impl_->ChooseLook();
    // ZESTRUN_MOTION=off draws the physics poses themselves (for comparing frame times).
    const char* motion = std::getenv("ZESTRUN_MOTION");
    impl_->motion = !(motion && std::string_view(motion) == "off");
    Log("RENDER", "renderer ready");
    return true;
}

Renderer::~Renderer() = default;

void Renderer::Draw(const Engine& engine, float frameSeconds) {
    stats_ = {};
    impl_->thumbnailStats = {};
    impl_->thumbnails.PaintRequested();
    stats_ = impl_->thumbnailStats;
    const int w = Screen::width();
    const int h = Screen::height();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    const Camera* camera = Camera::main();
    const Color clear = camera ? camera->backgroundColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (impl_->motion) engine.motion().Prepare(engine.clock());
    impl_->SimulateParticles(engine, frameSeconds);
    impl_->ui.labels.clear();
    impl_->ui.flash = Color{0, 0, 0, 0};
    impl_->effects.ClearMarks();
    if (camera) impl_->DrawWorld(engine, *camera, w, h, stats_);
    const bool first = impl_->frame == 1;
    if (first) TracePhase("first frame: the world drawn");
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    impl_->ui.Draw(engine, overlay_, stats_);
    if (first) TracePhase("first frame: the interface drawn");
}

std::vector<unsigned char> Renderer::ReadPixels(int& width, int& height) const {
    width = Screen::width();
    height = Screen::height();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
    return pixels;
}

bool Renderer::SavePng(const std::filesystem::path& file, std::string& error) const {
    int w = 0, h = 0;
    const std::vector<unsigned char> pixels = ReadPixels(w, h);
    const bool ok = WritePng(file, w, h, pixels.data(), error);
    if (ok) Log("RENDER", "screenshot " + file.string());
    return ok;
}

}  // namespace engine
