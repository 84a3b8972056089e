/*
 * Builds the game controller by attaching seven components to one object and cross-linking them,
 * then returns raw pointers to them for further wiring.
 */
#include "game/flow/game_parts.h"

#include "game/flow/ad_rewards.h"
#include "game/flow/game_run.h"
#include "game/flow/links.h"
#include "game/flow/menus.h"
#include "game/flow/theme_painter.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"

namespace zestrun {

GameParts AddGameParts(engine::GameObject& object) {
    GameParts p;
    p.progress = object.AddComponent<Progress>();
    p.run = object.AddComponent<RunState>();
    p.game = object.AddComponent<GameRun>();
    p.menus = object.AddComponent<Menus>();
    p.themes = object.AddComponent<ThemePainter>();
    p.links = object.AddComponent<Links>();
    p.rewards = object.AddComponent<AdRewards>();

    // Linking waits until every part is attached, because GameRun and AdRewards point at each
    // other. GameRun's shopManager, camController, ads, data and sound stay unset here.
    p.game->run = p.run;
    p.game->progress = p.progress;
    p.game->menus = p.menus;
    p.game->themes = p.themes;
    p.game->rewards = p.rewards;
    p.menus->run = p.run;
    p.menus->progress = p.progress;
    p.links->menus = p.menus;
    p.links->progress = p.progress;
    p.rewards->menus = p.menus;
    p.rewards->game = p.game;
    return p;
}

}  // namespace zestrun
