// RoadManager: the road builder. It lays the level's road once, when the
// scene starts: a straight row of road blocks along +z, then the end piece.
//
// Road-block templates sit in `Roads`, easiest first, split into three
// grades by position (Easy 0 .. n/3 - 1, Medium n/3 .. 2n/3 - 1, Hard the
// rest). The level number decides how many blocks and which grades; the
// blocks themselves are drawn from per-grade pools kept in the player record,
// so a grade does not repeat a block until its pool runs low. The chosen
// layout is stored under "CurrentLevelRoadBlocks", so a retry (layout mode 0)
// lays the same blocks in the same order without drawing. Every tenth level
// is a bonus level laid from `BonusRoads` at random. The builder also sets
// the level's forward speed, `Speed` of the run state. The level number, the
// layout mode and the stored layout are the player's progress (progress.h),
// handed by the scene builder; a builder without one (a test scene, a tool)
// reads the same keys through a progress of its own.
//
// Layout mode, "NewRoad" (property Shuffle): 0 reuse the stored layout,
// 1 build a new one, 2 bonus level; any other value counts as 0.
//
// Never a crash on bad stored data: a stored layout that does not parse, is
// shorter than the level needs or names a block that does not exist is
// logged and replaced by a new layout; pool entries outside their grade are
// dropped; a pool that is empty at a draw is topped up first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/assets/road_grade.h"
#include "game/state/player_data.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"

namespace engine {
class Text;
}

namespace zestrun {

class PlayerDataManager;

class RoadManager final : public engine::Cloneable<RoadManager, engine::Behaviour> {
public:
    std::vector<engine::Handle<engine::GameObject>> Roads;       // road-block templates, easiest first
    std::vector<engine::Handle<engine::GameObject>> BonusRoads;  // templates of bonus levels

private:
    engine::Vector3 position{};  // placement cursor; z advances by LengthOfRoad per piece
    int NoOfRoads = 0;           // blocks of this level, set at scene start

public:
    float LengthOfRoad = 20.0f;                  // length of one block along z; must match the templates
    int BonusLevelNumber = 10;                   // a level that is a multiple of this is a bonus level
    engine::Handle<engine::GameObject> EndRoad;  // the end piece with the finish, moved behind the last block
    engine::Handle<engine::Text> LevelText;      // shows "Level " and the number
    RoadList _RoadList{};                        // the layout of the current level
    engine::Handle<Progress> progress;           // the level and the layout keys; handed by the scene builder
    engine::Handle<RunState> run;                // takes the level's speed; handed by the scene builder
    engine::Handle<PlayerDataManager> data;      // the record holding the block pools; handed by the scene builder

private:
    int ChangeRoadAfter = 10;  // level step of the block-count table; not a scene value
    int random = 0;            // pool position of the latest draw, for the log

public:
    // Shows the level label.
    void Awake() override;
    // The build sequence: pools, block count, layout, placement, speed, store.
    void Start() override;

    int SetNumberOfRoads() const;  // the block count of the current level
    void RefillRoads();            // tops up every pool holding 3 entries or fewer
    void FillRoadArray(int inx);   // appends the whole range of grade inx (1 Easy, 2 Medium, 3 Hard) to its pool
    void SetRoads();               // a new layout in _RoadList, drawn from the pools
    void ArrangeRoads();           // places the blocks of _RoadList and the end piece
    void ArrangeBonusLevelRoads(int Length);  // places Length random bonus blocks and the end piece
    void UpdateRoadsData();                   // stores _RoadList under "CurrentLevelRoadBlocks"
    bool RetriveRoadData();  // _RoadList := the stored layout; false (logged, empty list) when it does not parse

    int noOfRoads() const { return NoOfRoads; }
    engine::Vector3 cursor() const { return position; }
    // The pools drawn from: the player record's, or the builder's own when no data manager is live.
    RoadData& Pools();

private:
    void AddRoad(RoadGrade grade);  // draws one block of `grade` into _RoadList
    std::vector<std::int32_t>& PoolOf(RoadGrade grade);
    void DropForeignEntries(RoadGrade grade);
    bool StoredLayoutFits(std::string& why) const;  // _RoadList can be laid for this level
    bool IsBonusLevel(int level) const;
    void PlaceAtCursor(const engine::GameObject& original);
    void PlaceEndRoad();
    void SetSpeed(float speed);
    const Progress& Keys() const { return progress ? *progress : ownProgress_; }
    int LevelNumber() const { return Keys().CurrentLevelNumber(); }
    int Shuffle() const { return Keys().Shuffle(); }
    void setShuffle(int mode) { progress ? progress->setShuffle(mode) : ownProgress_.setShuffle(mode); }
    std::string CurrentLevelRoadBlocks() const { return Keys().CurrentLevelRoadBlocks(); }

    Progress ownProgress_{};  // the same keys, when no progress was handed
    RoadData ownPools_{};     // pools when no data manager is live (a test scene, a tool)
    bool ownPoolsLogged_ = false;
};

}  // namespace zestrun
