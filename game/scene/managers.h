// The managers of one "GameScene", as the scene builder hands them to the parts that work with them.
//
// The record, the sound and the ad networks live for the whole run of the application, on one object
// ("Managers") that the first load of the scene makes and every later load keeps; the wallet and the vibration
// manager are made anew with each scene.
#pragma once

namespace zestrun {

class CoinsManager;
class FacebookAds;
class PlayerDataManager;
class SoundManager;
class VibrationManager;

struct Managers {
    PlayerDataManager* data = nullptr;      // the player record; lives across loads
    SoundManager* sound = nullptr;          // the music channel, the effects, the stings; lives across loads
    FacebookAds* ads = nullptr;             // the first ad network's controller; lives across loads
    VibrationManager* vibration = nullptr;  // the scene's own
    CoinsManager* wallet = nullptr;         // the scene's own
};

}  // namespace zestrun
