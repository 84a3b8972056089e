// Renderer: draws the engine's scene into the window's GL context.
//
// One frame is: clear to the main camera's background colour, the meshes
// (every enabled MeshRenderer on an active object, grouped by primitive and
// drawn instanced, one draw per primitive), the particles as camera-facing
// billboards, then every canvas of the user interface on top (rounded
// rectangles, sliders with their fill, text through SDL2_ttf with inline
// coin pictures, canvas-group opacity), and last the debug overlay. The
// scene is lit by one directional light with ambient. A ModelView's objects
// are left out of the world and drawn in its place among the UI, through its
// own camera. Before the frame, the oldest thumbnail asked for (engine/
// render/thumbnails.h) is rendered offscreen and stored as a Picture. Needs the
// Window's context to be current; the GL names stay inside its .cpp files.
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
    int texts = 0;
};

class Renderer final {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(std::string& error);  // after Window::Open: shaders, meshes, the font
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
