/*
 * Turns a road effect into a clip by using its enum value as an index into the sound manager's
 * table.
 */
#include "game/player/world_sounds.h"

#include "game/audio/sound_manager.h"

namespace zestrun {

void PlayWorldSound(SoundManager* sound, WorldSound effect, float scale) {
    if (!sound) return;
    const auto index = static_cast<std::size_t>(effect);
    const engine::AudioClipRef clip = index < sound->WorldMusic.size() ? sound->WorldMusic[index] : nullptr;
    sound->playSound(clip, sound->volume() * scale);
}

}  // namespace zestrun
