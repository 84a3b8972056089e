/*
 * Lays the road of the current level when the scene starts, either from the layout text stored
 * with the progress or from freshly drawn blocks. Blocks are indices into Roads, drawn from one
 * pool per grade that lives in the player's record when there is one, so draws carry over between
 * levels. The shuffle value picks the path: 2 lays random bonus blocks, 1 draws a new layout, and
 * otherwise the stored one is laid again if it fits. Placement clones templates along a shared
 * cursor, position, and finally moves the end piece there. The layout is then written back as
 * text.
 */
#include "game/level/road_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "game/state/player_data_manager.h"

namespace zestrun {
namespace {

constexpr std::string_view kTag = "ROAD";

// SetRoads indexes this with a random number from 0 to 2 and RefillRoads walks it, so a grade
// added here also needs a wider random range there.
constexpr RoadGrade kGrades[] = {RoadGrade::Easy, RoadGrade::Medium, RoadGrade::Hard};

// Turns 4, 0, 9 into "[4,0,9]"; the comma goes in only once something has been written, and an
// empty list gives "[]".
std::string ListText(const std::vector<std::int32_t>& list) {
    std::string text;
    for (const std::int32_t v : list) text += (text.empty() ? "" : ",") + std::to_string(v);
    return "[" + text + "]";
}

// The lower-case grade word of the pool log lines.
std::string_view PoolWord(RoadGrade grade) {
    switch (grade) {
        case RoadGrade::Easy:
            return "easy";
        case RoadGrade::Medium:
            return "medium";
        case RoadGrade::Hard:
            return "hard";
    }
    return "";
}

// A run of draws of one grade.
struct Draws {
    int count = 0;
    RoadGrade grade = RoadGrade::Easy;
};

// The grade mix of k = level / 10 with N blocks, in road order; empty for
// k = 0 (N Easy, logged draw by draw) and from k = 12 on (a random grade per
// draw). The fixed counts of k = 4, 9 and 10 equal N for those levels.
std::vector<Draws> FixedMix(int k, int N) {
    using enum RoadGrade;
    // SetNumberOfRoads returns at least 3, so N - 1 and N - 2 stay positive. For k = 7 and N = 4
    // the road is two Medium blocks, one Easy, then one Hard.
    switch (k) {
        case 1:
        case 2:
            return {{N - 1, Easy}, {1, Medium}};
        case 3:
        case 5:
        case 6:
            return {{N - 1, Medium}, {1, Easy}};
        case 4:
            return {{2, Medium}, {2, Easy}};
        case 7:
            return {{N - 2, Medium}, {1, Easy}, {1, Hard}};
        case 8:
            return {{N - 1, Medium}, {1, Hard}};
        case 9:
            return {{2, Medium}, {2, Hard}, {1, Easy}};
        case 10:
            return {{2, Medium}, {3, Hard}};
        case 11:
            return {{N - 1, Hard}, {1, Medium}};
        default:
            return {};
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Stored properties

// ---------------------------------------------------------------------------
// Creation and scene start

void RoadManager::Awake() {
    // 0 before any level is stored: the run makes it 1 when it wakes, which may be after this builder wakes.
    const int level = LevelNumber();
    if (LevelText) LevelText->text = "Level " + std::to_string(level == 0 ? 1 : level);
}

void RoadManager::Start() {
    // Pools and block count come first: SetRoads draws from the pools, and both the layout check
    // and the placement loops count up to NoOfRoads. Roads must be wired by now, because the grade
    // ranges are worked out from its size.
    RefillRoads();
    NoOfRoads = SetNumberOfRoads();

    if (!CurrentLevelRoadBlocks().empty()) {
        if (IsBonusLevel(LevelNumber())) {
            setShuffle(2);
            engine::LogGame("bonus");
        }
        // The result is not used here; when the stored layout is about to be laid,
        // StoredLayoutFits judges whatever ended up in _RoadList.
        RetriveRoadData();
    } else {
        setShuffle(1);
    }

    // The cursor starts at this object's own position; the Arrange methods move it on from there,
    // so it has to be set before either runs.
    position = transform().position();

    const int mode = Shuffle();
    if (mode == 2) {
        ArrangeBonusLevelRoads(NoOfRoads);
        SetSpeed(7.0f);
    } else {
        // Mode 1 asks for a new layout. In any other mode that reaches this branch, the stored
        // list is tested, and a list that does not fit turns the request into a build.
        bool build = mode == 1;
        if (std::string why; !build && !StoredLayoutFits(why)) {
            // Only reachable when the level number changed without a new
            // layout being asked for, or the stored text was damaged.
            engine::LogWarning(kTag, "the stored layout " + CurrentLevelRoadBlocks() + " cannot be laid for level " +
                                         std::to_string(LevelNumber()) + ": " + why + "; building a new layout");
            build = true;
        }
        if (build) {
            SetRoads();
            ArrangeRoads();
            SetSpeed(3.5f);
            // Clears the request once the new layout is laid, so that a later load of the same
            // level can lay the stored blocks again instead of drawing others.
            setShuffle(0);
        } else {
            // Laying a stored road leaves the run's speed as it was; only the bonus and new-layout
            // paths set it.
            ArrangeRoads();
        }
    }
    UpdateRoadsData();
}

// ---------------------------------------------------------------------------
// Block count and grade mix

int RoadManager::SetNumberOfRoads() const {
    // The limits are tested in rising order, so the first match wins. With ChangeRoadAfter = 10,
    // level 30 gets 3 blocks, level 31 gets 4 and level 301 gets 10. FixedMix has some counts
    // written out in full, so check them against this table when changing either.
    const int L = LevelNumber();
    const int C = ChangeRoadAfter;
    if (L <= 3 * C) return 3;
    if (L <= 8 * C) return 4;
    if (L <= 11 * C) return 5;
    if (L <= 15 * C) return 6;
    if (L <= 20 * C) return 7;
    if (L <= 25 * C) return 8;
    if (L <= 30 * C) return 9;
    return 10;
}

void RoadManager::SetRoads() {
    _RoadList = RoadList{};
    random = 0;
    const int k = LevelNumber() / 10;
    if (k == 0) {
        for (int i = 0; i < NoOfRoads; ++i) {
            const std::size_t before = _RoadList.r.size();
            AddRoad(RoadGrade::Easy);
            // AddRoad adds nothing when a grade has no templates; without this check the log line
            // would read back() of an empty list or report the previous block again.
            if (_RoadList.r.size() == before) continue;
            engine::LogGame("random = " + std::to_string(random) +
                            "_RoadList.r = " + std::to_string(_RoadList.r.back()) +
                            " easy length = " + std::to_string(PoolOf(RoadGrade::Easy).size()));
        }
        return;
    }
    const std::vector<Draws> mix = FixedMix(k, NoOfRoads);
    // k = 0 has already returned, so an empty mix here means a random grade for each block, as on
    // level 120.
    if (mix.empty()) {
        for (int i = 0; i < NoOfRoads; ++i) AddRoad(kGrades[engine::Random::Range(0, 3)]);
        return;
    }
    // Draws are appended to the list in mix order, and that is the order in which ArrangeRoads
    // lays them.
    for (const Draws& d : mix)
        for (int i = 0; i < d.count; ++i) AddRoad(d.grade);
}

void RoadManager::AddRoad(RoadGrade grade) {
    // A reference, so the draw changes the stored pool itself. It stays valid across the top-up
    // below, which appends to this same vector.
    std::vector<std::int32_t>& pool = PoolOf(grade);
    if (pool.empty()) {
        // A level from 111 on can need more draws of one grade than the top-up
        // at 3 entries leaves; the pool starts over rather than failing.
        engine::Log(kTag, "the " + std::string(GradeName(grade)) + " pool is empty at a draw; topping it up");
        FillRoadArray(static_cast<int>(grade));
    }
    // Still empty after the top-up means the grade's range holds no templates. The layout then
    // comes out one block short, which ArrangeRoads reports.
    if (pool.empty()) {
        engine::LogError(kTag, "no " + std::string(GradeName(grade)) + " road block to draw: Roads holds " +
                                   std::to_string(Roads.size()) + " templates; give every grade at least one");
        return;
    }
    // random is a place in the pool, not a block number: with the pool 5, 7, 9 and random = 1,
    // block 7 joins the layout and 5, 9 remain. Removing the drawn entry keeps it from coming up
    // again until a top-up.
    random = engine::Random::Range(0, static_cast<int>(pool.size()));
    _RoadList.r.push_back(pool[static_cast<std::size_t>(random)]);
    pool.erase(pool.begin() + random);
}

// ---------------------------------------------------------------------------
// Pools

RoadData& RoadManager::Pools() {
    // Callers get a reference to the live record, so top-ups and draws change the player's data
    // directly, with no separate copy to write back.
    if (data) return data->_PlayerData._RoadData;
    if (!ownPoolsLogged_) {
        engine::LogWarning(kTag,
                           "no PlayerDataManager is live for the road (the scene builder hands it as "
                           "RoadManager::data): the road-block pools last for this scene only");
        ownPoolsLogged_ = true;
    }
    return ownPools_;
}

std::vector<std::int32_t>& RoadManager::PoolOf(RoadGrade grade) {
    RoadData& pools = Pools();
    switch (grade) {
        case RoadGrade::Easy:
            return pools.EasyRoads;
        case RoadGrade::Medium:
            return pools.MediumRoads;
        case RoadGrade::Hard:
            return pools.HardRoads;
    }
    return pools.EasyRoads;
}

void RoadManager::RefillRoads() {
    for (const RoadGrade grade : kGrades) {
        // Foreign entries go before the size test; otherwise they would count towards the size and
        // could hold back a needed top-up.
        DropForeignEntries(grade);
        if (PoolOf(grade).size() <= 3) FillRoadArray(static_cast<int>(grade));
    }
}

void RoadManager::FillRoadArray(int inx) {
    if (inx < 1 || inx > 3) return;
    const auto grade = static_cast<RoadGrade>(inx);
    std::vector<std::int32_t>& pool = PoolOf(grade);
    // The range is half-open, and all of it is appended to what is left. A pool holding 4 with the
    // range 0 to 6 becomes 4, 0, 1, 2, 3, 4, 5, so block 4 can then be drawn twice.
    const GradeRange range = RangeOf(grade, static_cast<int>(Roads.size()));
    const std::string word = " " + std::string(PoolWord(grade)) + " = ";
    for (int i = range.first; i < range.last; ++i) {
        pool.push_back(i);
        engine::LogGame("i = " + std::to_string(i) + word + std::to_string(pool.back()));
    }
}

// A record saved with another set of templates (an older version of the
// game) can hold indices that no longer exist or now belong to another grade.
void RoadManager::DropForeignEntries(RoadGrade grade) {
    std::vector<std::int32_t>& pool = PoolOf(grade);
    const GradeRange range = RangeOf(grade, static_cast<int>(Roads.size()));
    // The copy serves the warning, which shows the pool as it was before the entries were dropped.
    const std::vector<std::int32_t> before = pool;
    std::erase_if(pool, [&](std::int32_t index) { return !range.contains(index); });
    if (pool.size() == before.size()) return;
    engine::LogWarning(kTag, "the " + std::string(GradeName(grade)) + " pool " + ListText(before) +
                                 " held blocks outside the grade (" + std::to_string(range.first) + " to " +
                                 std::to_string(range.last - 1) + "); dropped them");
}

// ---------------------------------------------------------------------------
// Stored layout

bool RoadManager::RetriveRoadData() {
    const std::string text = CurrentLevelRoadBlocks();
    Parsed<RoadList> parsed = ParseRoadList(text);
    _RoadList = std::move(parsed.record);
    if (parsed.status == ParseStatus::Ok) return true;
    engine::LogError(kTag, "the stored layout " + text + " cannot be read: " + parsed.error);
    return false;
}

void RoadManager::UpdateRoadsData() {
    const std::string text = ToJson(_RoadList);
    // Without a live progress object the text goes to this manager's own fallback, so the rest of
    // the code works the same way.
    progress ? progress->setCurrentLevelRoadBlocks(text) : ownProgress_.setCurrentLevelRoadBlocks(text);
    engine::LogGame("Roads updated" + text);
}

bool RoadManager::StoredLayoutFits(std::string& why) const {
    // A longer list passes, since ArrangeRoads reads only the first NoOfRoads entries; a shorter
    // one would leave places without a block.
    if (_RoadList.r.size() < static_cast<std::size_t>(NoOfRoads)) {
        why = "it holds " + std::to_string(_RoadList.r.size()) + " blocks and the level needs " +
              std::to_string(NoOfRoads);
        return false;
    }
    for (const std::int32_t index : _RoadList.r) {
        // The bounds tests come before the lookup, so Roads is never read outside its size.
        // Surplus entries are checked too, and one bad index rejects the whole layout.
        if (index < 0 || static_cast<std::size_t>(index) >= Roads.size() || !Roads[static_cast<std::size_t>(index)]) {
            why =
                "block " + std::to_string(index) + " does not exist (Roads holds " + std::to_string(Roads.size()) + ")";
            return false;
        }
    }
    return true;
}

bool RoadManager::IsBonusLevel(int level) const {
    // A scene value of 0 or less would divide by zero: no bonus levels then.
    return BonusLevelNumber > 0 && level % BonusLevelNumber == 0;
}

// ---------------------------------------------------------------------------
// Placement

void RoadManager::PlaceAtCursor(const engine::GameObject& original) {
    // Clones the template, so one block can be laid several times; position and rotation are then
    // set outright, whatever the template had.
    engine::GameObject* piece = gameObject()->engine().Instantiate(original);
    piece->transform().setPosition(position);
    piece->transform().setRotation(engine::Quaternion::identity());
}

void RoadManager::PlaceEndRoad() {
    if (EndRoad)
        EndRoad->transform().setPosition(position);
    else
        engine::LogError(kTag, "EndRoad is not set: the road has no end piece and no finish");
}

void RoadManager::ArrangeRoads() {
    // The first length is skipped, as it belongs to the start strip. From z = 0 with a length of
    // 50, three blocks land at 50, 100 and 150 and the end piece at 200.
    position.z += LengthOfRoad;
    const int laid = static_cast<int>(_RoadList.r.size());
    for (int i = 0; i < NoOfRoads; ++i) {
        engine::LogGame(std::to_string(i) + " : " + std::to_string(NoOfRoads) + " : " + std::to_string(laid));
        if (i >= laid) {
            engine::LogError(kTag, "the layout holds " + std::to_string(laid) + " blocks for " +
                                       std::to_string(NoOfRoads) + " places; the road is shorter");
            // Stops before the cursor moves on, so the end piece follows the last block directly,
            // with no gap.
            break;
        }
        const std::int32_t index = _RoadList.r[static_cast<std::size_t>(i)];
        const bool exists =
            index >= 0 && static_cast<std::size_t>(index) < Roads.size() && Roads[static_cast<std::size_t>(index)];
        if (!exists) {
            engine::LogError(kTag, "road block " + std::to_string(index) + " does not exist; its place stays empty");
        } else {
            PlaceAtCursor(*Roads[static_cast<std::size_t>(index)]);
        }
        // Moves on even when the block does not exist, so the blocks after it keep their places.
        position.z += LengthOfRoad;
    }
    PlaceEndRoad();
}

void RoadManager::ArrangeBonusLevelRoads(int Length) {
    position.z += LengthOfRoad;
    const int count = static_cast<int>(BonusRoads.size());
    for (int i = 0; i < Length; ++i) {
        if (count == 0) {
            engine::LogError(kTag, "BonusRoads is empty: a bonus level has no blocks to lay");
            break;
        }
        // Bonus blocks are drawn with repeats, do not touch the grade pools and are not recorded
        // in _RoadList, so the stored text does not describe the bonus road.
        const int b = engine::Random::Range(0, count);
        engine::LogGame(std::to_string(b));
        if (const engine::GameObject* original = BonusRoads[static_cast<std::size_t>(b)].get())
            PlaceAtCursor(*original);
        else
            engine::LogError(kTag, "bonus block " + std::to_string(b) + " is gone; its place stays empty");
        position.z += LengthOfRoad;
    }
    PlaceEndRoad();
}

void RoadManager::SetSpeed(float speed) {
    if (run) run->Speed = speed;
}

}  // namespace zestrun
