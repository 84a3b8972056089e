// The game's data files under assets/, read once at start-up.
#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "game/assets/assets_folder.h"
#include "game/assets/car_models.h"
#include "game/assets/color_themes.h"
#include "game/assets/game_settings.h"
#include "game/assets/road_content.h"
#include "game/assets/scenery.h"
#include "game/state/player_data.h"

namespace zestrun {

// The sound table, made in code (game/audio/sound_bank.h): its samples are made when first needed.
std::vector<engine::AudioClipRef> DefaultWorldMusic();

inline engine::MaterialRef Surface(const char* name, float gloss, bool shadedEdges) {
    auto m = std::make_shared<engine::Material>(name);
    m->gloss = gloss;
    m->shadedEdges = shadedEdges;
    return m;
}

struct GameAssets {
    std::filesystem::path folder;   // the assets folder in use
    std::filesystem::path dataDir;  // the run's data folder (the remote configuration keeps its cache there)
    std::string userAgent;          // what the game's web requests name it; the application sets it
    PlayerData initialRecord;       // the record a new installation starts from
    GameSettings settings;          // assets/settings.json, or the --settings file
    ColorThemes themes;             // the palette and the colour themes
    RoadContent roads;              // assets/roads.json: road blocks, bonus blocks, end piece
    CarModels cars;                 // assets/cars.json: the shop's car models, one per car of the record
    SceneryContent scenery;         // assets/scenery.json: the props beside the road, drawn in the window only
    // The shared materials: a theme colours every object drawn with them.
    // Gloss and edges only change how the window draws them: the car shines, the blocks show their shape.
    engine::MaterialRef playerMaterial = Surface("Player", 0.7f, true);
    engine::MaterialRef obstacleMaterial = Surface("Obstacle", 0.35f, true);
    engine::MaterialRef roadMaterial = Surface("Road", 0.12f, false);
    // The sound table by place: 0 bump, 1 crash, 2 finish, 3 coin, 4 to 10 music, 11 the engine loop.
    std::vector<engine::AudioClipRef> worldMusic = DefaultWorldMusic();
};

// Reads every asset the scene needs from `folder` (assets_folder.h finds it); false with a one-line error naming
// the file. An empty `settingsFile` means the assets folder's settings.json.
bool LoadGameAssets(GameAssets& out, const std::filesystem::path& folder, const std::filesystem::path& settingsFile,
                    std::string& error);

}  // namespace zestrun
