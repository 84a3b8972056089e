/*
 * Fills one GameAssets from the data files, one loader after another, and stops at the first that
 * fails.
 */
#include "game/assets/game_assets.h"

#include "game/audio/sound_bank.h"
#include "game/state/initial_record.h"

namespace zestrun {

std::vector<engine::AudioClipRef> DefaultWorldMusic() { return WorldMusicTable(); }

bool LoadGameAssets(GameAssets& out, const std::filesystem::path& folder, const std::filesystem::path& settingsFile,
                    std::string& error) {
    out.folder = folder;
    // After a failure the error is that loader's, and members read before it stay filled. The car
    // check comes last because it compares two files, the record and the models.
    return LoadInitialRecord(out.folder / kInitialRecordFile, out.initialRecord, error) &&
           LoadGameSettings(settingsFile.empty() ? out.folder / "settings.json" : settingsFile, out.settings, error) &&
           LoadColorThemes(out.folder / "themes.json", out.themes, error) &&
           LoadRoadContent(out.folder / kRoadContentFile, out.roads, error) &&
           LoadCarModels(out.folder / kCarModelsFile, out.cars, error) &&
           LoadScenery(out.folder / kSceneryFile, out.scenery, error) &&
           CarModelsFitRecord(out.cars, out.initialRecord._ShopData.Cars.size(), error);
}

}  // namespace zestrun
