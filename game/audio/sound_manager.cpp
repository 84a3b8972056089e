#include "game/audio/sound_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "game/state/player_data_manager.h"

namespace zestrun {

engine::Handle<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
    if (instance) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    if (!musicSource) musicSource = GetComponent<engine::AudioSource>();
}

float SoundManager::volume() {
    PlayerDataManager* data = PlayerDataManager::Instance.get();
    return data ? data->_PlayerData.SoundVolume : 0.5f;
}

void SoundManager::setVolume(float value) {
    engine::Prefs::SetFloat("SoundVolume", value);
    if (PlayerDataManager* data = PlayerDataManager::Instance.get()) {
        data->_PlayerData.SoundVolume = value;
        data->UpdatePlayerData();
    }
    if (instance && instance->musicSource) instance->musicSource->volume = value * 0.3f;
}

void SoundManager::PlayEngineSound(int carIndex) {
    engine::Log("SOUND", "stand-in: PlayEngineSound(" + std::to_string(carIndex) + ")");
    if (!musicSource) return;
    musicSource->volume = volume() * 0.5f;
    musicSource->loop = true;
}

void SoundManager::PlayButtonClick() {
    if (instance) engine::Log("SOUND", "stand-in: PlayButtonClick");
}

void SoundManager::PlayNextMusic() { engine::Log("SOUND", "stand-in: PlayNextMusic"); }

void SoundManager::playSound(const engine::AudioClipRef& clip, float vol) {
    engine::Log("SOUND", "stand-in: playSound(" + (clip ? clip->name : std::string("no clip")) + ", " +
                             std::to_string(vol) + ")");
}

void SoundManager::StopMusic() {
    if (instance && instance->musicSource) instance->musicSource->Stop();
}

}  // namespace zestrun
