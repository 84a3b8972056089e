// SoundManager: the music channel and the sound effects.
//
// The first sound manager registers and survives every scene load; copies
// that later loads bring remove themselves. This version keeps the music
// channel's state and the volume setting; the mixing, the clips and the
// effects come with the sound work, and until then effects are only logged.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace zestrun {

class SoundManager final : public engine::Cloneable<SoundManager, engine::Behaviour> {
public:
    static engine::Handle<SoundManager> instance;
    engine::Handle<engine::AudioSource> musicSource;  // the music channel: engine sound or music
    std::vector<engine::AudioClipRef> WorldMusic;     // 0 bump, 1 crash, 2 finish, 3 coin, 4.. music, 11 engine

    // The sound volume: read from the player record; writing stores it (also
    // under "SoundVolume"), saves the record and sets the channel to value x 0.3.
    static float volume();
    static void setVolume(float value);

    void Awake() override;

    void PlayEngineSound(int carIndex);
    static void PlayButtonClick();
    void PlayNextMusic();
    void playSound(const engine::AudioClipRef& clip, float vol);  // one effect at vol x 0.5
    static void StopMusic();
};

}  // namespace zestrun
