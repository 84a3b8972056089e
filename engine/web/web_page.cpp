/*
 * Connects the game to its surrounding page: creates the data folder, forwards visibility changes
 * to one stored listener and reports that the game has started.
 */
#include "engine/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <system_error>

namespace engine {
namespace {

std::function<void(bool)> gVisibility;  // the one listener of the page's visibility

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (gVisibility) gVisibility(event->hidden != 0);
    return EM_FALSE;
}

EM_JS(void, engine_web_game_started, (), {
    if (window.zestrunPage) window.zestrunPage.started();
});

}  // namespace

std::filesystem::path DefaultDataDir(std::string_view) { return "/data"; }

bool EnsureDataDir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) error = "cannot make the data folder " + dir.string() + ": " + ec.message();
    // Success is judged by the error code, because create_directories also returns false when the
    // folder already exists.
    return !ec;
}

void OnPageVisibility(std::function<void(bool hidden)> changed) {
    // Stored before the browser callback is registered; a later call replaces the listener, and an
    // empty function silences it.
    gVisibility = std::move(changed);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
}

void ShowGameStarted() { engine_web_game_started(); }

}  // namespace engine
