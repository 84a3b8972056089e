/*
 * Draws one frame with OpenGL: the meshes the main camera can see, then the particle sprites, then
 * the interface on top. Draw first advances the particles and clears the target, then builds a
 * single view-projection matrix that both world passes share. Mesh and sprite data are gathered
 * from the engine into float lists each frame, uploaded, and drawn instanced. Init must succeed
 * before the first Draw, since it builds the programs, buffers and attribute layouts that the
 * passes rely on. Each pass leaves GL state behind for the next, so their order and the state
 * calls between them belong together.
 */
#include "engine/platform/window/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/window/gl_api.h"
#include "engine/platform/window/frustum.h"
#include "engine/platform/window/gl_program.h"
#include "engine/platform/window/primitives.h"
#include "engine/platform/window/ui_painter.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"

namespace engine {

using namespace gl;

namespace {

// The per-kind arrays have this length and are indexed directly with a MeshKind value, so adding a
// kind means raising this number too.
constexpr int kMeshKinds = 5;
// 29 floats, or 116 bytes, an instance. The slots table in InitMeshes and the insert in DrawMeshes
// must keep this same order and count.
constexpr int kInstanceFloats = 16 + 9 + 4;  // model matrix, normal matrix, colour
// The limit is for each emitter, not for all of them together.
constexpr std::size_t kMaxParticles = 4000;

// Per instance: the model matrix in attributes 2..5, the normal matrix in 6..8, the colour in 9.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Soft shading: wrapped diffuse from one directional light, a sky-to-ground
// ambient, a faint rim, and distance fog into the clear colour.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float wrapped = clamp((dot(n, -uLightDirection) + 0.35) / 1.35, 0.0, 1.0);
    float sky = n.y * 0.5 + 0.5;
    vec3 ambient = mix(vec3(0.34, 0.32, 0.36), vec3(0.50, 0.53, 0.58), sky);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.12;
    vec3 lit = vColor.rgb * (ambient + wrapped * vec3(0.52, 0.50, 0.47)) + rim;
    float fog = smoothstep(uFog.x, uFog.y, distance(uCameraPosition, vWorld));
    fragColor = vec4(mix(lit, uFogColor.rgb, fog), 1.0);
}
)";

// Builds a square that faces the camera by offsetting the centre along the camera's right and up
// axes. Corners run from -0.5 to 0.5, so the size is the full width of the sprite; doubling them
// gives the fragment shader a range of -1 to 1.
const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Cuts a round disc out of the square: r is 1 at the rim, and the corners, at about 1.41, are
// discarded. The edge is softened over the last sixth of the radius, so r = 0.9 gives an alpha
// factor of 0.6.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = clamp((1.0 - r) * 6.0, 0.0, 1.0);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb * (1.1 - 0.3 * r), vColor.a * a);
}
)";

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.25f;
    Color color;
};

// What the window keeps of a particle system: the sprites themselves (the
// engine only keeps the timing).
struct Emitter {
    std::vector<Particle> particles;
    float owed = 0.0f;  // fractional particles carried to the next frame
    // The value of Impl::frame when the system was last found playing; an older value gets the
    // emitter removed.
    std::uint64_t seenFrame = 0;
};

// The rotation as three columns.
std::array<Vector3, 3> Columns(Quaternion q) {
    return {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
}

// Returns projection times view, stored column by column as GL expects: m[column * 4 + row]. The
// view part undoes the camera's rotation and then its position, so a point at the camera lands on
// the origin. Entries that are not assigned here keep the values of a default Mat4.
Mat4 ViewProjection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    const auto r = Columns(t.rotation());
    const Vector3 p = t.position();
    Mat4 view;
    for (int i = 0; i < 3; ++i) {  // rows of the inverse rotation are its columns
        view.m[0 * 4 + i] = i == 0 ? r[0].x : (i == 1 ? r[1].x : r[2].x);
        view.m[1 * 4 + i] = i == 0 ? r[0].y : (i == 1 ? r[1].y : r[2].y);
        view.m[2 * 4 + i] = i == 0 ? r[0].z : (i == 1 ? r[1].z : r[2].z);
        // The translation is the camera position measured along each camera axis and negated: with
        // no rotation and the camera at (0, 2, -5) it is (0, -2, 5).
        view.m[3 * 4 + i] = -Dot(r[static_cast<std::size_t>(i)], p);
    }
    // The clamps keep the divisions below finite: near stays above zero, far stays beyond near,
    // and the angle stays clear of 0 and 180 degrees, where the tangent is zero or unbounded.
    const float n = std::max(camera.nearClipPlane, 0.001f);
    const float f = std::max(camera.farClipPlane, n + 0.01f);
    const float focal = 1.0f / std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    // Camera space looks along +z (left-handed): clip w is the distance ahead.
    Mat4 proj;
    proj.m[0] = focal / aspect;
    proj.m[5] = focal;
    // Maps near to -1 and far to 1 after the divide by w. With n = 1 and f = 3 these terms are 2
    // and -3: a point at z = 1 gives (2 - 3) / 1 = -1, and one at z = 3 gives (6 - 3) / 3 = 1.
    proj.m[10] = (f + n) / (f - n);
    proj.m[11] = 1.0f;
    proj.m[14] = -2.0f * f * n / (f - n);
    proj.m[15] = 0.0f;
    return proj * view;
}

}  // namespace

struct Renderer::Impl {
    GLuint meshProgram = 0;
    GLint meshViewProjection = -1, meshLight = -1, meshCamera = -1, meshFogColor = -1, meshFog = -1;
    std::array<GLuint, kMeshKinds> meshVao{};
    std::array<GLuint, kMeshKinds> meshVbo{};
    std::array<GLuint, kMeshKinds> meshIndexVbo{};
    std::array<GLsizei, kMeshKinds> meshIndices{};
    std::array<float, kMeshKinds> meshRadius{};
    std::array<GLuint, kMeshKinds> instanceVbo{};
    // Kept as members and only cleared between frames, so the vectors reuse their memory.
    std::array<std::vector<float>, kMeshKinds> instances;

    GLuint particleProgram = 0;
    GLint particleViewProjection = -1, particleRight = -1, particleUp = -1;
    GLuint particleVao = 0, particleCornerVbo = 0, particleInstanceVbo = 0;
    std::unordered_map<const ParticleSystem*, Emitter> emitters;
    std::vector<float> particleData;
    // A fixed seed, so every run starts from the same sequence of random numbers.
    std::mt19937 random{12345u};
    std::uint64_t frame = 0;

    UiPainter ui;

    ~Impl() {
        // The GL functions are pointers filled in at run time, so a null one must not be called.
        // Names still at 0, after an Init that failed part way, are ignored by the delete calls.
        if (!glDeleteProgram) return;  // no context was ever made
        glDeleteProgram(meshProgram);
        glDeleteProgram(particleProgram);
        glDeleteVertexArrays(kMeshKinds, meshVao.data());
        glDeleteBuffers(kMeshKinds, meshVbo.data());
        glDeleteBuffers(kMeshKinds, meshIndexVbo.data());
        glDeleteBuffers(kMeshKinds, instanceVbo.data());
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleCornerVbo);
        glDeleteBuffers(1, &particleInstanceVbo);
    }

    // Builds the mesh program and, for each primitive, a vertex array that records its whole
    // layout, so that DrawMeshes only has to bind the array and refill the instance buffer.
    bool InitMeshes(std::string& error) {
        meshProgram = BuildProgram(kMeshVertex, kMeshFragment, error);
        if (!meshProgram) return false;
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
            meshRadius[k] = mesh.radius;
            glBindVertexArray(meshVao[k]);
            // The vertex array must be bound first, because it remembers the index buffer bound
            // while it is current. The array buffer is not remembered that way: each
            // glVertexAttribPointer call captures the one bound at that moment, which is why the
            // mesh buffer is set up fully before the instance buffer is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndexVbo[k]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                         mesh.indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, meshVbo[k]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                         mesh.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            // A vertex is six floats, position then normal, so the normal starts at byte 12.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[k]);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            // Offsets are counted in floats from the start of an instance. A matrix takes one
            // attribute per column, hence four slots for the model matrix and three for the normal
            // matrix.
            struct Slot {
                GLuint location;
                GLint size;
                int offset;
            };
            const Slot slots[] = {{2, 4, 0},  {3, 4, 4},  {4, 4, 8},  {5, 4, 12},
                                  {6, 3, 16}, {7, 3, 19}, {8, 3, 22}, {9, 4, 25}};
            for (const Slot& s : slots) {
                glEnableVertexAttribArray(s.location);
                glVertexAttribPointer(s.location, s.size, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(static_cast<std::size_t>(s.offset) * sizeof(float)));
                // A divisor of 1 moves the attribute on once per instance instead of once per
                // vertex.
                glVertexAttribDivisor(s.location, 1);
            }
        }
        // Unbound so that later buffer calls cannot change the last primitive's layout.
        glBindVertexArray(0);
        return true;
    }

    bool InitParticles(std::string& error) {
        particleProgram = BuildProgram(kParticleVertex, kParticleFragment, error);
        if (!particleProgram) return false;
        particleViewProjection = glGetUniformLocation(particleProgram, "uViewProjection");
        particleRight = glGetUniformLocation(particleProgram, "uRight");
        particleUp = glGetUniformLocation(particleProgram, "uUp");
        // Two triangles that form the unit square; six corners, matching the count in
        // DrawParticles.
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
        // Eight floats a sprite: centre and size, then colour. DrawParticles writes them in this
        // order and divides by 8 to get the count.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
        return true;
    }

    // Groups every renderer the camera can see by primitive: one instanced draw each.
    int DrawMeshes(const Engine& engine, const Mat4& viewProjection, const Camera* camera, FrameStats& stats) {
        for (auto& list : instances) list.clear();
        const Vector3 eye = camera->transform().position();
        // With far at least 1, fogStart stays below fogEnd, as the shader's smoothstep needs. A
        // far plane of 100 gives fog from 50 to 100; one of 1000 gives 90 to 260.
        const float far = std::max(camera->farClipPlane, 1.0f);
        const float fogStart = std::min(90.0f, far * 0.5f), fogEnd = std::min(260.0f, far);
        const Frustum frustum(viewProjection, eye, fogEnd);  // past the fog's end all is clear colour
        for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
            if (!r->enabled) continue;
            const Transform& t = r->transform();
            const auto cols = Columns(t.rotation());
            const Vector3 s = t.lossyScale();
            const Vector3 p = t.position();
            const auto kind = static_cast<std::size_t>(r->mesh);
            // The sphere must enclose the mesh after scaling, so the largest axis decides, and its
            // absolute value covers mirrored objects. A radius of 0.5 with scale (1, -4, 2)
            // reaches 2.
            const float reach = meshRadius[kind] * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            if (!frustum.SphereVisible(p, reach)) continue;
            const Color c = r->drawnMaterial() ? r->drawnMaterial()->color : Color::White();
            // Normals need the inverse scale to stay perpendicular to a stretched surface: a scale
            // of 2 along x halves the x column. A scale near zero gives a large finite number
            // instead of a division by zero, and the fragment shader normalizes the result.
            auto inverse = [](float v) { return std::fabs(v) > 1e-5f ? 1.0f / v : 1e5f; };
            std::vector<float>& out = instances[kind];
            // Scaling each rotation column gives rotation times scale; the position becomes the
            // fourth column of the model matrix.
            const Vector3 m0 = cols[0] * s.x, m1 = cols[1] * s.y, m2 = cols[2] * s.z;
            const Vector3 n0 = cols[0] * inverse(s.x), n1 = cols[1] * inverse(s.y), n2 = cols[2] * inverse(s.z);
            out.insert(out.end(),
                       {m0.x, m0.y, m0.z, 0.0f, m1.x, m1.y, m1.z, 0.0f, m2.x, m2.y, m2.z, 0.0f, p.x, p.y, p.z,
                        1.0f, n0.x, n0.y, n0.z, n1.x, n1.y, n1.z, n2.x, n2.y, n2.z, c.r,  c.g,  c.b, c.a});
        }
        glUseProgram(meshProgram);
        glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, viewProjection.m);
        const Vector3 light = Vector3{-0.35f, -1.0f, 0.55f}.normalized();
        glUniform3f(meshLight, light.x, light.y, light.z);
        glUniform3f(meshCamera, eye.x, eye.y, eye.z);
        const Color fog = camera->backgroundColor;
        glUniform4f(meshFogColor, fog.r, fog.g, fog.b, 1.0f);
        glUniform2f(meshFog, fogStart, fogEnd);
        int count = 0;
        for (int k = 0; k < kMeshKinds; ++k) {
            const std::vector<float>& list = instances[k];
            // A kind with nothing visible costs no draw call.
            if (list.empty()) continue;
            const auto n = static_cast<GLsizei>(list.size() / kInstanceFloats);
            glBindVertexArray(meshVao[k]);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[k]);
            // Replaces the buffer's whole contents, so its size follows the number of visible
            // instances each frame.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(float)), list.data(),
                         GL_STREAM_DRAW);
            // GL_UNSIGNED_SHORT must match the 16-bit indices uploaded in InitMeshes.
            glDrawElementsInstanced(GL_TRIANGLES, meshIndices[k], GL_UNSIGNED_SHORT, nullptr, n);
            ++stats.drawCalls;
            count += n;
        }
        glBindVertexArray(0);
        return count;
    }

    // Advances all sprites by dt in two passes. The first finds the playing systems, marks their
    // emitters with the current frame number and spawns new sprites; the second moves every
    // sprite, removes the expired ones and drops emitters that were not marked. A system that
    // plays but no longer emits is still marked, so its remaining sprites live out their time.
    void SimulateParticles(const Engine& engine, float dt) {
        ++frame;
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        // Scales speed, lifetime and size separately for each sprite: a system lifetime of 2
        // seconds gives sprites that live between 1.1 and 2.
        std::uniform_real_distribution<float> share(0.55f, 1.0f);
        for (ParticleSystem* system : engine.FindObjectsOfType<ParticleSystem>()) {
            if (!system->enabled() || !system->isPlaying()) continue;
            Emitter& e = emitters[system];
            e.seenFrame = frame;
            if (system->isEmitting()) {
                // Whole sprites are spawned and the rest is carried over, so the rate holds at any
                // frame rate: 50 a second over 0.05 seconds owes 2.5, which spawns two and keeps
                // 0.5.
                e.owed += system->rate * dt;
                const Vector3 origin = system->transform().position();
                while (e.owed >= 1.0f && e.particles.size() < kMaxParticles) {
                    e.owed -= 1.0f;
                    // The upward part lies between 0.25 and 1.25, so sprites always start upwards
                    // and the vector is never zero when it is normalized.
                    Vector3 d{unit(random), std::fabs(unit(random)) + 0.25f, unit(random)};
                    d = d.normalized() * (system->speed * share(random));
                    e.particles.push_back({origin, d, 0.0f, system->lifetime * share(random),
                                           system->size * share(random), system->startColor});
                }
            }
        }
        // Works from the map alone. The system pointer is just a key here and is not followed, so
        // an entry may briefly outlive its system. The iterator advances by hand because erase
        // returns the next one.
        for (auto it = emitters.begin(); it != emitters.end();) {
            Emitter& e = it->second;
            for (Particle& p : e.particles) {
                p.age += dt;
                // Gravity of 6 units per second squared. Velocity changes before position, so the
                // new speed already counts in this step.
                p.velocity.y -= 6.0f * dt;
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

    // Gathers the sprites of all emitters into one list and draws them in a single call, after the
    // meshes so that they blend over them.
    void DrawParticles(const Mat4& viewProjection, const Camera& camera, FrameStats& stats) {
        particleData.clear();
        for (const auto& [system, e] : emitters)
            for (const Particle& p : e.particles) {
                // Falls from 1 at birth to 0 at the end. The size shrinks to 60 percent, and the
                // alpha stays full until a third of the life has passed, then fades: at life 0.2
                // the size factor is 0.68 and the alpha factor 0.3.
                const float life = 1.0f - p.age / std::max(p.lifetime, 1e-3f);
                particleData.insert(particleData.end(),
                                    {p.position.x, p.position.y, p.position.z, p.size * (0.6f + 0.4f * life), p.color.r,
                                     p.color.g, p.color.b, p.color.a * std::min(1.0f, life * 1.5f)});
            }
        if (particleData.empty()) return;
        glUseProgram(particleProgram);
        glUniformMatrix4fv(particleViewProjection, 1, GL_FALSE, viewProjection.m);
        const auto cols = Columns(camera.transform().rotation());
        glUniform3f(particleRight, cols[0].x, cols[0].y, cols[0].z);
        glUniform3f(particleUp, cols[1].x, cols[1].y, cols[1].z);
        glEnable(GL_BLEND);
        // Sprites are still tested against the depth of the meshes but write none, so one sprite's
        // transparent edge does not cut into another.
        glDepthMask(GL_FALSE);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particleData.size() / 8));
        ++stats.drawCalls;
        glBindVertexArray(0);
        // Must be restored, because a later glClear leaves the depth buffer untouched while the
        // mask is off.
        glDepthMask(GL_TRUE);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is a complete type, as unique_ptr needs in order to delete it.
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
    // Stops at the first failure, so error holds the text of the step that failed before the
    // prefix is added.
    if (!impl_->InitMeshes(error) || !impl_->InitParticles(error)) {
        error = "the renderer could not start: " + error;
        return false;
    }
    if (!impl_->ui.Init(error)) return false;
    Log("RENDER", "renderer ready");
    return true;
}

// Without a main camera the screen is cleared to black and only the interface is drawn, yet
// particles still advance, so they do not jump when a camera returns.
void Renderer::Draw(const Engine& engine, float frameSeconds) {
    stats_ = {};
    const int w = Screen::width();
    const int h = Screen::height();
    glViewport(0, 0, w, h);
    const Camera* camera = Camera::main();
    const Color clear = camera ? camera->backgroundColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Alpha has its own factors, so the target's alpha accumulates coverage instead of being
    // multiplied by the source alpha twice.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    impl_->SimulateParticles(engine, frameSeconds);
    if (camera) {
        const Mat4 viewProjection = ViewProjection(*camera, static_cast<float>(w) / static_cast<float>(h));
        // The end of the previous Draw left depth testing off and blending on for the interface,
        // so both are set again for the solid meshes.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // Both sides of a triangle are drawn, so a negative scale, which flips the winding, does
        // not make a mesh vanish.
        glDisable(GL_CULL_FACE);
        stats_.meshInstances = impl_->DrawMeshes(engine, viewProjection, camera, stats_);
        impl_->DrawParticles(viewProjection, *camera, stats_);
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    impl_->ui.Draw(engine, overlay_, stats_);
}

// Reads from whichever framebuffer is bound for reading and returns RGBA rows from the top down.
std::vector<unsigned char> Renderer::ReadPixels(int& width, int& height) const {
    width = Screen::width();
    height = Screen::height();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the outside in. Half the height is enough, and with an odd height the middle
    // row stays put: for 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
    return pixels;
}

bool Renderer::SavePng(const std::filesystem::path& file, std::string& error) const {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels = ReadPixels(w, h);
    // The surface uses the vector's memory without copying it, so pixels must outlive the surface.
    // On a little-endian machine ABGR8888 is R, G, B, A in memory, the order that ReadPixels
    // returns.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    if (ok) Log("RENDER", "screenshot " + file.string());
    return ok;
}

}  // namespace engine
