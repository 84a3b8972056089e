#include "game/player/coin_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/audio/sound_manager.h"
#include "game/player/event_effects.h"
#include "game/player/world_sounds.h"
#include "game/state/coins_manager.h"

namespace zestrun {

void CoinScript::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject() || !other.gameObject()->CompareTag("Player")) return;
    // Taken already in this frame (the car touching it with a second collider): a coin pays once.
    if (gameObject()->destroyRequested()) return;
    // The scene's sound manager and wallet are looked up as the coin is taken: the coins are copies of the road's
    // block templates, which the road builder makes without knowing the scene's managers.
    PlayWorldSound(gameObject()->engine().FindObjectOfType<SoundManager>(), WorldSound::Coin);
    ShowCoinTaken(gameObject()->engine(), transform().position());
    if (CoinsManager* wallet = gameObject()->engine().FindObjectOfType<CoinsManager>()) {  // the scene's
        wallet->AddCoin(1);
        wallet->ShowBalance();
    }
    engine::Destroy(gameObject());
}

}  // namespace zestrun
