// What a run records through the facades is that run's: the next run (a
// restart, or the next test) starts with none of it, and an engine made
// without services keeps nothing and refuses a picture rather than keeping it
// for whoever comes next.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/picture.h"
#include "engine/render/visual_effects.h"
#include "engine/system/accessibility.h"
#include "engine/system/vibration.h"
#include "tests/support/quiet_log.h"
#include "tests/support/test_run.h"

namespace {

// Everything one run may leave behind, asked for through the facades as the game does.
void Leave(engine::Engine& engine) {
    engine::Vibration::Vibrate();
    engine::Accessibility::setReducedMotion(true);
    engine::Accessibility::setColourBlind(true);
    engine::Pictures::Set("news", 1, 1, {1, 2, 3, 4});
    engine::VisualEffects::SetEnabled(true);
    engine::VisualEffects::Flash(engine::Color::White());
    auto* source = engine.CreateObject("Source")->AddComponent<engine::AudioSource>();
    source->clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"Tick", 0.1f, nullptr});
    source->Play();
}

struct Found {
    int vibrations;
    bool reducedMotion, colourBlind, picture, effectsOn;
    std::size_t flashes, sounds;
};

Found WhatIsThere() {
    engine::VisualEffects::Pending pending;
    engine::VisualEffects::TakePending(pending);
    return {engine::Vibration::TakeCount(),       engine::Accessibility::reducedMotion(),
            engine::Accessibility::colourBlind(), engine::Pictures::Find("news") != nullptr,
            engine::VisualEffects::enabled(),     pending.flashes.size(),
            engine::TakePlayedSounds().size()};
}

TEST(RunPartsTest, ARunKeepsWhatItRecordsAndTheNextStartsWithNone) {
    {
        testing_support::TestRun first;
        Leave(first.engine);
        const Found kept = WhatIsThere();
        EXPECT_EQ(kept.vibrations, 1);
        EXPECT_TRUE(kept.reducedMotion && kept.colourBlind && kept.picture && kept.effectsOn);
        EXPECT_EQ(kept.flashes, 1u);
        EXPECT_EQ(kept.sounds, 1u);
        Leave(first.engine);  // left behind, untaken, as a run that ends mid-frame would
    }
    testing_support::TestRun next;
    const Found left = WhatIsThere();
    EXPECT_EQ(left.vibrations, 0);
    EXPECT_FALSE(left.reducedMotion || left.colourBlind || left.picture || left.effectsOn);
    EXPECT_EQ(left.flashes, 0u);
    EXPECT_EQ(left.sounds, 0u);
}

TEST(RunPartsTest, AnEngineWithoutServicesKeepsNothing) {
    testing_support::QuietLog quiet;
    engine::Engine bare;
    Leave(bare);
    const Found found = WhatIsThere();
    EXPECT_EQ(found.vibrations, 0);
    EXPECT_FALSE(found.reducedMotion || found.colourBlind || found.picture || found.effectsOn);
    EXPECT_EQ(found.sounds, 0u);
    bool refused = false;
    for (const std::string& line : engine::TakeLogLines()) refused |= line.find("no render queue") != std::string::npos;
    EXPECT_TRUE(refused) << "the refused picture says why";
}

}  // namespace
