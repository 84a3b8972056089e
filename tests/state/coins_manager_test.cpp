// The wallet in a running "GameScene": arithmetic at the limits, a save with
// every change, and which wallet is registered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/system/memory_store.h"
#include "state_scene.h"
#include "support/live.h"

namespace zestrun {
namespace {

using state_test::GameSceneTest;

// Drives the coin wallet inside a running engine and follows each change to three places: the
// balance the wallet reports, the live player record and the text saved in the store. The wallet
// is looked up again through LivePart for each call, so the tests reach whichever one is
// registered at that moment. StartGame has to come first in the tests that use the normal scene,
// while the last test builds its own engine to leave the data manager out.
class CoinsManagerTest : public GameSceneTest {
protected:
    engine::MemoryStore store_;
};

TEST_F(CoinsManagerTest, EveryChangeSetsTheBalanceSaturatedAndSavesTheRecord) {
    enum class Op { Add, Purchase };
    struct Case {
        const char* name;
        int balance;
        Op op;
        int amount;
        int expected;
    };
    // Results are clamped to the int range. A credit of 6 on INT_MAX - 5 stops at INT_MAX. A debit
    // of INT_MIN from -1 gives exactly 2147483647 and just fits, while from zero the result would
    // be one too large and is clamped.
    const Case cases[] = {
        {"credit", 40, Op::Add, 25, 65},
        {"debit larger than the balance goes negative", 40, Op::Purchase, 100, -60},
        {"credit of nothing still saves", 40, Op::Add, 0, 40},
        {"debit of nothing still saves", 40, Op::Purchase, 0, 40},
        {"negative credit", 5, Op::Add, -10, -5},
        {"negative debit", 5, Op::Purchase, -10, 15},
        {"credit up to the top", INT_MAX - 5, Op::Add, 5, INT_MAX},
        {"credit past the top", INT_MAX - 5, Op::Add, 6, INT_MAX},
        {"largest credit on the largest balance", INT_MAX, Op::Add, INT_MAX, INT_MAX},
        {"debit down to the bottom", INT_MIN + 5, Op::Purchase, 5, INT_MIN},
        {"debit past the bottom", INT_MIN + 5, Op::Purchase, 6, INT_MIN},
        {"largest credit below zero on the lowest balance", INT_MIN, Op::Add, INT_MIN, INT_MIN},
        {"debit of INT_MIN from zero", 0, Op::Purchase, INT_MIN, INT_MAX},  // -INT_MIN itself does not fit
        {"debit of INT_MIN from -1", -1, Op::Purchase, INT_MIN, INT_MAX},
        {"debit of INT_MAX from the lowest balance", INT_MIN, Op::Purchase, INT_MAX, INT_MIN},
    };
    StartGame(store_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly in the record, past the wallet, so each case starts from its own balance
        // although all of them share one game.
        Record().Coins = c.balance;
        store_.SetString("PlayerData", "stale");  // so that a skipped save shows
        if (c.op == Op::Add)
            LivePart<CoinsManager>()->AddCoin(c.amount);
        else
            LivePart<CoinsManager>()->PurchaseOf(c.amount);
        EXPECT_EQ(LivePart<CoinsManager>()->GetAvailableCoins(), c.expected);
        EXPECT_EQ(Record().Coins, c.expected);
        // Comparing the whole text shows that the save came after the change and not before it.
        EXPECT_EQ(store_.GetString("PlayerData"), ToJson(Record()));
    }
}

TEST_F(CoinsManagerTest, BalanceIsAlwaysTheRecords) {
    StartGame(store_);
    EXPECT_EQ(LivePart<CoinsManager>()->GetAvailableCoins(), initial.Coins);
    Record().Coins = 777;  // changed elsewhere: the wallet keeps no copy
    EXPECT_EQ(LivePart<CoinsManager>()->GetAvailableCoins(), 777);
    LivePart<CoinsManager>()->AddCoin(1);
    EXPECT_EQ(LivePart<CoinsManager>()->GetAvailableCoins(), 778);
}

TEST_F(CoinsManagerTest, EachSceneLoadRegistersItsOwnFirstWallet) {
    // Has to be set before StartGame, which builds the scene with that many wallets.
    wallets = 2;
    StartGame(store_);
    const auto live = engine_->FindObjectsOfType<CoinsManager>();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(LivePart<CoinsManager>(), live[0]) << "the first wallet to wake stays registered";

    ReloadScene();
    // The search is repeated because the reload replaces the scene's objects, so the pointers in
    // `live` must not be used from here on.
    const auto next = engine_->FindObjectsOfType<CoinsManager>();
    ASSERT_EQ(next.size(), 2u) << "wallets are not kept across loads and remove nothing";
    EXPECT_EQ(LivePart<CoinsManager>(), next[0]);
    LivePart<CoinsManager>()->AddCoin(3);
    // Three coins and not six: the second wallet does not apply the credit as well.
    EXPECT_EQ(Record().Coins, initial.Coins + 3);
}

TEST_F(CoinsManagerTest, WithoutADataManagerTheChangeIsDroppedWithAWarning) {
    // Built by hand because this scene holds a wallet and nothing else. The services come first,
    // since the engine is constructed from their links.
    services_ = testing_support::ServicesOn(store_);
    engine_ = std::make_unique<engine::Engine>(services_->links());
    engine_->RegisterScene("Bare",
                           [](engine::Engine& e) { e.CreateObject("CoinsManager")->AddComponent<CoinsManager>(); });
    ASSERT_TRUE(engine_->LoadSceneNow("Bare"));
    ASSERT_FALSE(LivePart<PlayerDataManager>());
    LivePart<CoinsManager>()->AddCoin(5);
    // Without a record to read, the wallet reports 0, and the dropped credit leaves no entry in
    // the store.
    EXPECT_EQ(LivePart<CoinsManager>()->GetAvailableCoins(), 0);
    EXPECT_FALSE(store_.HasKey("PlayerData"));
    EXPECT_EQ(LogLinesWith("STATE: WARNING: no PlayerDataManager").size(), 1u);
}

}  // namespace
}  // namespace zestrun
