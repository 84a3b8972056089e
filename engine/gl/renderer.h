// Renderer: draws the engine's scene into the window's GL context.
//
// One frame is: the sun's shadow map over the ground in view (what every
// mesh and static mesh casts, engine/gl/shadow_map.h), then,
// into a multisampled target (frame_target.h), the sky from the main
// camera's background colour at the horizon to a deeper zenith, the meshes
// (every enabled MeshRenderer on an active object, and the sections of
// StaticMeshes the camera can see, grouped by primitive and drawn instanced,
// one draw per primitive) lit by the sun with its shadows, a sky-to-ground
// ambient, a highlight by each material's gloss and fog into the horizon,
// then the particles and the visual effects' sparks as camera-facing
// billboards; the target is resolved into the window and every canvas of
// the user interface is drawn on top (the effects' floating labels and
// flash first, then rounded rectangles, sliders with their fill, text
// through SDL2_ttf with inline coin pictures, canvas-group opacity), and
// last the debug overlay. A ModelView's objects are left out of the world
// and drawn in its place among the UI, through its own camera, without
// shadows. Before the frame, every thumbnail asked for (engine/render/
// thumbnails.h) is rendered offscreen and stored as a Picture
// (thumbnail_painter.h). The run it
// draws asks for visual effects when its application was told a window
// draws it (Application::setDrawn).
// Shapes and the camera are drawn at their transforms' drawn poses
// (Transform::drawnPose): moving bodies between their last two physics
// steps (engine/core/motion_book.h) and the game's looks on top.
// ZESTRUN_SHADOWS=off and ZESTRUN_MSAA=off in the environment leave the
// shadows or the multisampling out; ZESTRUN_MOTION=off draws the poses
// themselves. Needs the Window's context to be
// current; the GL names stay inside its .cpp files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct FrameStats {
    int meshInstances = 0;
    int drawCalls = 0;
    long triangles = 0;  // of the meshes, the shadow pass's included: what software GL pays for
    int texts = 0;
};

struct RendererConfig {
    std::filesystem::path shaderCache;  // where linked programs are kept between starts; empty: compiled every start
};

class Renderer final {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(const RendererConfig& config, std::string& error);  // after Window::Open: shaders, meshes, the font
    bool Init(std::string& error) { return Init({}, error); }      // every shader compiled
    // Draws the frame for the current Screen size; `frameSeconds` ages the particles.
    void Draw(const Engine& engine, float frameSeconds);
    void SetOverlay(std::string text) { overlay_ = std::move(text); }  // drawn top-left; empty for none

    // The frame last drawn (before Present) as PNG.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;
    // The frame last drawn as RGBA rows from the top; width and height in pixels.
    std::vector<unsigned char> ReadPixels(int& width, int& height) const;

    const FrameStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string overlay_;
    FrameStats stats_;
};

}  // namespace engine
