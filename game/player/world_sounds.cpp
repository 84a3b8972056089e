/*
 * Plays road effects by their index in the sound manager's WorldMusic table and supplies the
 * volume for them.
 */
#include "game/player/world_sounds.h"

#include "game/audio/sound_manager.h"
#include "game/state/player_data_manager.h"

namespace zestrun {

void PlayWorldSound(WorldSound sound, float volume) {
    SoundManager* manager = SoundManager::instance.get();
    if (!manager) return;
    const auto index = static_cast<std::size_t>(sound);
    const engine::AudioClipRef clip = index < manager->WorldMusic.size() ? manager->WorldMusic[index] : nullptr;
    manager->playSound(clip, volume);
}

float RecordSoundVolume() {
    const PlayerDataManager* data = PlayerDataManager::Instance.get();
    // Without a player data manager, the sound manager's own volume is used.
    return data ? data->_PlayerData.SoundVolume : SoundManager::volume();
}

}  // namespace zestrun
