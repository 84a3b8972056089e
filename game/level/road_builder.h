// The road builder: the scene objects of the road content (game/assets/road_content.h), built once per scene load.
//
// Block templates (objects made with engine.CreateTemplate) hold the obstacles, moving groups, coins and continue
// points of one block; RoadManager clones them into place at scene start. The end piece is a real object with the
// road after the finish and the "Finish" volume.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "game/assets/road_content.h"
#include "game/level/road_manager.h"

namespace engine {
class Text;
}

namespace zestrun {

// The shared materials of the scene; a colour theme recolours them.
struct RoadMaterials {
    engine::MaterialRef player;    // bump obstacles: the car's own colour
    engine::MaterialRef obstacle;  // crash obstacles
    engine::MaterialRef road;      // the road strips
};

// Gold with a shine of its own in every theme; no theme gives the car (and so the bump blocks) this colour.
inline engine::MaterialRef GoldCoin() {
    auto m = std::make_shared<engine::Material>("Coin", engine::Color::FromBytes(255, 196, 36));
    m->gloss = 0.9f;
    m->glow = 0.25f;
    return m;
}

// The materials the builder makes itself, shared by all pieces of one build.
struct RoadExtras {
    engine::MaterialRef coin = GoldCoin();
    engine::MaterialRef rail = std::make_shared<engine::Material>("Rail", engine::Color::FromBytes(236, 236, 240));
    engine::MaterialRef finishDark =
        std::make_shared<engine::Material>("FinishDark", engine::Color::FromBytes(30, 30, 34));
};

// A template (engine.CreateTemplate) of one block.
engine::GameObject* BuildBlockTemplate(engine::Engine& engine, const RoadContent& content, const BlockContent& block,
                                       const RoadMaterials& materials, const RoadExtras& extras);
// The end piece: a real object with the road after the finish and the
// "Finish" volume, whose first and second children carry the confetti.
engine::GameObject* BuildEndPiece(engine::Engine& engine, const RoadContent& content, const RoadMaterials& materials,
                                  const RoadExtras& extras);

// What the scene needs to know of the road it built.
struct BuiltRoad {
    RoadManager* manager = nullptr;         // on the "RoadManager" object, with Roads, BonusRoads and EndRoad wired
    engine::GameObject* endRoad = nullptr;  // the end piece (moved behind the last block at scene start)
    engine::GameObject* finish = nullptr;   // its "Finish" volume: the progress bar's finish line
};

// The one call of the scene build: the "RoadManager" object at `origin` with
// its start strip, every block template and the end piece. Call it while the
// scene is being built, before the objects that read the road at their Start
// (the progress bar): the road is laid in RoadManager::Start. `levelText` may
// be null and set on the manager later in the same build.
BuiltRoad BuildRoad(engine::Engine& engine, const RoadContent& content, const RoadMaterials& materials,
                    engine::Text* levelText, engine::Vector3 origin = {});

}  // namespace zestrun
