#include "game/assets/assets_folder.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "game/state/initial_record.h"

namespace zestrun {
namespace {

namespace fs = std::filesystem;

// A folder with an initial record in it, whatever state that file is in: a damaged one is then reported by
// the reader, naming the file, rather than as a folder without assets.
bool HoldsAssets(const fs::path& folder) {
    std::error_code ec;
    return !folder.empty() && fs::exists(fs::symlink_status(folder / kInitialRecordFile, ec));
}

// True when `path` is `folder` or lies below it, after both are resolved (symbolic links, "..").
bool Inside(const fs::path& path, const fs::path& folder) {
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty() && std::next(fi) == f.end()) break;  // a trailing separator
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

}  // namespace

AssetsPlaces AssetsPlaces::Here() {
    AssetsPlaces places;
    if (const char* env = std::getenv("ZESTRUN_ASSETS")) places.environment = env;
    std::error_code ec;
    places.program = fs::read_symlink("/proc/self/exe", ec);
#ifdef ZESTRUN_BUILD_TREE
    places.buildTree = ZESTRUN_BUILD_TREE;
#endif
#ifdef ZESTRUN_SOURCE_ASSETS
    places.sourceAssets = ZESTRUN_SOURCE_ASSETS;
#endif
    return places;
}

AssetsSearch SearchAssets(const AssetsPlaces& places) {
    AssetsSearch search;
    auto look = [&search](const fs::path& folder) {
        search.tried.push_back(folder);
        if (HoldsAssets(folder)) search.found = folder;
        return !search.found.empty();
    };
    if (!places.environment.empty()) {
        look(places.environment);
        return search;
    }
    if (!places.program.empty() &&
        look((places.program.parent_path() / ".." / "share" / "zestrun" / "assets").lexically_normal()))
        return search;
    if (Inside(places.program, places.buildTree)) look(places.sourceAssets);
    return search;
}

std::string AssetsSearch::NotFound() const {
    std::string line =
        "the game's assets were not found (a folder holding " + std::string(kInitialRecordFile) + "); tried:";
    for (std::size_t i = 0; i < tried.size(); ++i) line += (i ? ", " : " ") + tried[i].string();
    if (tried.empty()) line += " nowhere (the program's own location is unknown)";
    return line + "; set ZESTRUN_ASSETS to the assets folder, or reinstall the game";
}

fs::path FindAssetsFolder() { return SearchAssets(AssetsPlaces::Here()).found; }

}  // namespace zestrun
