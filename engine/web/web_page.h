// The page around the game: its data folder and its visibility.
//
// The data folder is "/data" in the page's memory: what the game writes
// there (the analytics log, the configuration cache, screenshots) lasts
// the visit. The progress that must last lives in the WebStore.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// "/data" whatever the game's folder name: the browser's data folder (the same names as the desktop's data_dir.h).
std::filesystem::path DefaultDataDir(std::string_view folder);
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

// The desktop's lock on its data folder, which a page has no use for: the page's memory is its own. (Two tabs of
// the game share its localStorage; see web_store.h.)
class DataDirLock final {
public:
    static std::unique_ptr<DataDirLock> Take(const std::filesystem::path& dir, std::string&, std::string_view,
                                             std::string_view) {
        auto lock = std::make_unique<DataDirLock>();
        lock->dir_ = dir;
        return lock;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Calls `changed(hidden)` whenever the page is hidden (another tab, the phone's home button) or shown again.
void OnPageVisibility(std::function<void(bool hidden)> changed);

// Tells the page the game is drawing: the loading screen goes (once).
void ShowGameStarted();

}  // namespace engine
