/*
 * Puts the game's verbs on one console by calling each subsystem's registration function in turn.
 */
#include "game/scene/game_verbs.h"

#include "game/ads/ad_verbs.h"
#include "game/audio/audio_verbs.h"
#include "game/bot/bot_verbs.h"
#include "game/flow/flow_verbs.h"
#include "game/level/level_verbs.h"
#include "game/player/player_verbs.h"
#include "game/player/reach_verbs.h"
#include "game/remote/remote_verbs.h"
#include "game/shop/shop_verbs.h"
#include "game/state/state_verbs.h"

namespace zestrun {

// Only the flow, bot, reach and remote groups receive the context; the other six register with the
// console alone.
void AddGameVerbs(engine::Console& console, const GameVerbContext& context) {
    AddStateVerbs(console);
    AddFlowVerbs(console, context);
    AddBotVerbs(console, context);
    AddPlayerVerbs(console);
    AddReachVerbs(console, context);
    AddLevelVerbs(console);
    AddAudioVerbs(console);
    AddRemoteVerbs(console, context);
    AddShopVerbs(console);
    AddAdVerbs(console);
}

}  // namespace zestrun
