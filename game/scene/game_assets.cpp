/*
 * Locates the folder of data files and fills one GameAssets from it. The loaders run in turn and
 * the first to return false ends the load, so a failed call can leave `out` partly filled.
 */
#include "game/scene/game_assets.h"

#include <cstdlib>
#include <system_error>

#include "game/audio/sound_bank.h"
#include "game/state/initial_record.h"

namespace zestrun {
namespace {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

}  // namespace

std::vector<engine::AudioClipRef> DefaultWorldMusic() { return WorldMusicTable(); }

std::filesystem::path FindAssetsFolder() {
    // An empty variable counts as unset; a set one wins without a check that the folder holds the
    // record.
    if (const char* env = std::getenv("ZESTRUN_ASSETS"); env && *env) return env;
    const std::filesystem::path exe = ProgramFolder();
    for (const auto& candidate : {exe / "assets", exe / ".." / "share" / "zestrun" / "assets"}) {
        std::error_code ec;
        // With no program path the candidates would be relative to the working directory, so they
        // are skipped.
        if (!exe.empty() && std::filesystem::is_regular_file(candidate / kInitialRecordFile, ec)) return candidate;
    }
    return ZESTRUN_SOURCE_ASSETS;
}

bool LoadGameAssets(GameAssets& out, const std::filesystem::path& settingsFile, std::string& error) {
    out.folder = FindAssetsFolder();
    // The fit check comes last because it compares the cars and the record loaded before it.
    return LoadInitialRecord(out.folder / kInitialRecordFile, out.initialRecord, error) &&
           LoadGameSettings(settingsFile.empty() ? out.folder / "settings.json" : settingsFile, out.settings, error) &&
           LoadColorThemes(out.folder / "themes.json", out.themes, error) &&
           LoadRoadContent(out.folder / kRoadContentFile, out.roads, error) &&
           LoadCarModels(out.folder / kCarModelsFile, out.cars, error) &&
           LoadScenery(out.folder / kSceneryFile, out.scenery, error) &&
           CarModelsFitRecord(out.cars, out.initialRecord._ShopData.Cars.size(), error);
}

}  // namespace zestrun
