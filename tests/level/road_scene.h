// A small "GameScene" for the road builder: the data manager with a record,
// the game controller, and the RoadManager with 20 plain road-block templates
// ("Road0" .. "Road19": Easy 0-5, Medium 6-12, Hard 13-19), 4 bonus
// templates ("Bonus0" .. "Bonus3") and an end piece, run by a real engine on
// an in-memory store.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/services.h"
#include "engine/system/prefs.h"
#include "engine/ui/graphic.h"
#include "game/level/road_manager.h"
#include "game/state/player_data_manager.h"
#include "support/game_parts.h"
#include "support/quiet_log.h"

namespace zestrun::level_test {

inline constexpr int kTemplates = 20;
inline constexpr int kBonusTemplates = 4;

// The grade of block `index` among kTemplates.
inline RoadGrade GradeOf(int index) {
    for (const RoadGrade g : {RoadGrade::Easy, RoadGrade::Medium, RoadGrade::Hard})
        if (RangeOf(g, kTemplates).contains(index)) return g;
    ADD_FAILURE() << "block " << index << " is outside the " << kTemplates << " templates";
    return RoadGrade::Easy;
}

inline std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

class RoadSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::Seed(20240601);
    }
    void TearDown() override { engine_.reset(); }

    // What earlier runs of the game left in the store; call before Launch.
    void Stored(int level, int mode, std::string_view layout) {
        services_->store().SetInt("CurrentLevelNumber", level);
        services_->store().SetInt("NewRoad", mode);
        if (!layout.empty()) services_->store().SetString("CurrentLevelRoadBlocks", layout);
    }

    // A new application run on the store: a new engine, the scene loaded, its first frame run.
    void Launch() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(services_->links());
        engine_->RegisterScene("GameScene", [this](engine::Engine& e) { Build(e); });
        ASSERT_TRUE(engine_->LoadSceneNow("GameScene"));
        engine_->RunFrame(1.0 / 60.0);
        Collect();
    }

    // The scene loaded again as the game does for a retry: asked in a frame, carried out at its end.
    void Reload() {
        engine_->LoadScene("GameScene");
        engine_->RunFrame(1.0 / 60.0);
        engine_->RunFrame(1.0 / 60.0);
        Collect();
    }

    // A first launch from an empty store: no record, no layout, no mode.
    void StartOver() {
        engine_.reset();
        services_ = std::make_unique<engine::Services>();
    }

    // The copies of templates named `prefix` + index laid in this scene, in creation order.
    std::vector<int> Laid(std::string_view prefix = "Road") const {
        std::vector<int> indices;
        for (const engine::GameObject* o : Pieces(prefix))
            indices.push_back(std::stoi(o->name().substr(prefix.size())));
        return indices;
    }
    std::vector<const engine::GameObject*> Pieces(std::string_view prefix) const {
        std::vector<const engine::GameObject*> found;
        for (const auto& o : engine_->objects()) {
            const std::string& n = o->name();
            if (!o->isTemplate() && !o->destroyRequested() && n.starts_with(prefix) && n.ends_with("(Clone)"))
                found.push_back(o.get());
        }
        return found;
    }

    std::vector<RoadGrade> LaidGrades() const {
        std::vector<RoadGrade> grades;
        for (const int i : Laid()) grades.push_back(GradeOf(i));
        return grades;
    }

    RoadData& Pools() const { return LivePart<PlayerDataManager>()->_PlayerData._RoadData; }
    std::string StoredLayout() const { return services_->store().GetString("CurrentLevelRoadBlocks", ""); }
    int Mode() const { return services_->store().GetInt("NewRoad", -1); }
    float Speed() const { return LivePart<RunState>()->Speed; }
    RoadManager& Road() const { return *LivePart<RoadManager>(); }
    engine::GameObject& EndRoad() const { return *engine_->FindIncludingInactive("EndRoad"); }

    // Game log lines of the latest launch or reload.
    const std::vector<std::string>& Log() const { return log_; }
    int LogCount(std::string_view text) const {
        return static_cast<int>(std::count_if(
            log_.begin(), log_.end(), [text](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    // Scene configuration, read at every build.
    RoadData initialPools{};               // the pools of the configured initial record
    engine::Vector3 origin{};              // the builder object's place
    int templates = kTemplates;            // road-block templates made
    int bonusTemplates = kBonusTemplates;  // bonus templates made
    int bonusLevelNumber = 10;             // the builder's scene value
    bool withDataManager = true;
    bool withGameManager = true;

    // The runs' services: the store outlives every engine of a test, as the data folder does.
    std::unique_ptr<engine::Services> services_ = std::make_unique<engine::Services>();
    std::unique_ptr<engine::Engine> engine_;
    engine::Text* levelText_ = nullptr;

private:
    void Build(engine::Engine& e) {
        if (withDataManager) {
            PlayerData record;
            record._RoadData = initialPools;
            e.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>()->_PlayerData = record;
        }
        GameParts parts;
        if (withGameManager) parts = MakeGameManager(e);
        levelText_ = e.CreateObject("LevelText")->AddComponent<engine::Text>();

        engine::GameObject* builder = e.CreateObject("RoadManager");
        builder->transform().setPosition(origin);
        auto* road = builder->AddComponent<RoadManager>();
        for (int i = 0; i < templates; ++i) road->Roads.emplace_back(e.CreateTemplate("Road" + std::to_string(i)));
        for (int i = 0; i < bonusTemplates; ++i)
            road->BonusRoads.emplace_back(e.CreateTemplate("Bonus" + std::to_string(i)));
        road->EndRoad = e.CreateObject("EndRoad");
        road->LevelText = levelText_;
        road->BonusLevelNumber = bonusLevelNumber;
        road->data = e.FindObjectOfType<PlayerDataManager>();  // the kept one, as the scene builder hands it
        if (withGameManager) {                                 // as the scene builder hands them
            road->progress = parts.progress;
            road->run = parts.run;
        }
    }

    void Collect() { log_ = engine::TakeLogLines(); }

    std::vector<std::string> log_;
    testing_support::QuietLog quiet_;  // last: what the members logged as they were made is gone
};

}  // namespace zestrun::level_test
