// bare_window: the yardstick for the game's start-up and memory. Opens the same window and GL context as the game
// (SDL2, 540 x 960, OpenGL ES 3.0), presents one cleared frame, says so on standard error and exits.
// window_startup.sh times it against the game.
//
//   bare_window [look [FRAMES]]
//
// With `look` it also holds what the game's look needs of the GPU and of sound, and nothing of the game: the
// window-sized 4x multisampled colour and depth target, the 1024 x 1024 shadow depth texture and an OpenAL context
// on the default device, each used every frame (cleared, the target resolved into the window) for FRAMES frames
// (60 by default). window_memory.sh weighs the game against it.
#include <AL/alc.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/gl/gl_api.h"

namespace {

using namespace engine::gl;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kShadowSize = 1024;
constexpr int kSamples = 4;

// What the look holds on the GPU: the multisampled target and the shadow map, each with its framebuffer.
struct LookTargets {
    GLuint target = 0, colour = 0, depth = 0;
    GLuint shadow = 0, shadowTexture = 0;

    void Make() {
        glGenFramebuffers(1, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGB8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glGenFramebuffers(1, &shadow);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // One frame's use of each: the shadow map and the target cleared, the target resolved into the window.
    void Use() const {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool look = argc > 1 && std::string_view(argv[1]) == "look";
    const int frames = look ? (argc > 2 ? std::max(1, std::atoi(argv[2])) : 60) : 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    std::string missing;
    if (!context || !LoadFunctions(missing)) {
        std::fprintf(stderr, "bare_window: %s%s\n", SDL_GetError(), missing.c_str());
        return 1;
    }
    ALCdevice* device = nullptr;
    ALCcontext* sound = nullptr;
    LookTargets targets;
    if (look) {
        targets.Make();
        device = alcOpenDevice(nullptr);
        sound = device ? alcCreateContext(device, nullptr) : nullptr;
        if (sound) alcMakeContextCurrent(sound);
    }
    for (int i = 0; i < frames; ++i) {
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (look) targets.Use();
        SDL_GL_SwapWindow(window);
        if (i == 0) std::fprintf(stderr, "bare_window: first frame presented\n");
    }
    if (sound) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(sound);
    }
    if (device) alcCloseDevice(device);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
