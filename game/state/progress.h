// Progress: the player's way through the levels, kept in the key-value store.
//
// Every key of it is in one table (ProgressKeys), and every read and write goes through this component, on the
// "GameManager" object of each scene. Who needs the level (the run, the menus, the links, the road builder and its
// dressing) is handed this component by the scene builder; nobody reads the keys on their own.
//
// Layout mode, "NewRoad" (Shuffle): 0 reuse the stored layout, 1 build a new one, 2 bonus level; the road builder
// counts any other value as 0.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace zestrun {

struct ProgressKeys {
    static constexpr std::string_view kCurrentLevelNumber = "CurrentLevelNumber";  // 0 until the first scene wakes
    static constexpr std::string_view kRated = "Rated";                            // 1 once the player rated the game
    static constexpr std::string_view kNewUser = "NewUser";                        // 0 until the tutorial was offered
    static constexpr std::string_view kNewRoad = "NewRoad";                        // the layout mode
    static constexpr std::string_view kCurrentLevelRoadBlocks = "CurrentLevelRoadBlocks";  // the stored layout
};

class Progress final : public engine::Cloneable<Progress> {
public:
    int CurrentLevelNumber() const;
    void setCurrentLevelNumber(int level);
    void AdvanceLevel(int from);  // the level after `from`, saturating at the largest int
    // A stored 0 (a new installation) becomes level 1; so, with a log line, does a level below 1, beyond the
    // int range or not an integer.
    void StartAtLevelOne();

    int Rated() const;
    void setRated(int value);
    bool NewUser() const;
    void setNewUser(bool value);

    int Shuffle() const;  // the layout mode under "NewRoad"
    void setShuffle(int mode);
    std::string CurrentLevelRoadBlocks() const;  // the stored layout; empty when absent
    void setCurrentLevelRoadBlocks(std::string_view text);
};

}  // namespace zestrun
