# Compiles one header against one layer's include path and checks that the layer sees it, or is blind to it: a
# layer sees itself and the layers below it, and nothing of the layers above nor of the game. The game's layers
# likewise see the layers below them and the engine's neutral layers, never gl, window or desktop.
set(layer_cases
  "engine_core     engine/core/math.h                      sees"
  "engine_core     engine/physics/physics.h                blind"
  "engine_core     engine/render/camera.h                  blind"
  "engine_core     engine/system/settings.h                blind"
  "engine_core     engine/ui/canvas.h                      blind"
  "engine_core     game/flow/game_run.h                blind"
  "engine_physics  engine/physics/rigid_body.h             sees"
  "engine_physics  engine/render/camera.h                  blind"
  "game_scene      engine/physics/physics_local.h          blind"
  "engine_render   engine/render/camera.h                  sees"
  "engine_render   engine/render/picture_decode.h          sees"
  "engine_render   engine/ui/canvas.h                      blind"
  "engine_render   engine/system/settings.h                blind"
  "engine_audio    engine/audio/audio_system.h             sees"
  "engine_audio    engine/system/settings.h                blind"
  "engine_system   engine/system/settings.h                sees"
  "engine_system   engine/render/camera.h                  blind"
  "engine_system   engine/desktop/sqlite_store.h           blind"
  "engine_system   engine/window/window.h                  blind"
  "engine_system   engine/net/http_get.h                   blind"
  "engine_system   engine/ui/canvas.h                      blind"
  "engine_ui       engine/ui/canvas.h                      sees"
  "engine_ui       engine/system/settings.h                sees"
  "engine_ui       engine/anim/tween.h                     blind"
  "engine_anim     engine/anim/tween.h                     sees"
  "engine_anim     engine/window/window.h                  blind"
  "engine_net      engine/net/http_get.h                   sees"
  "engine_net      engine/ads/ad_screen.h                  blind"
  "engine_ads      engine/ads/ad_screen.h                  sees"
  "engine_ads      engine/gl/renderer.h                    blind"
  "engine_services engine/services/services.h             sees"
  "engine_services engine/ads/ad_screen.h                 blind"
  "engine_services engine/desktop/sqlite_store.h          blind"
  "engine_gl       engine/gl/renderer.h                    sees"
  "engine_gl       engine/window/window.h                  blind"
  "engine_gl       engine/desktop/sqlite_store.h           blind"
  "engine_window   engine/window/window.h                  sees"
  "engine_window   engine/desktop/sqlite_store.h           blind"
  "engine_window   game/flow/game_run.h                blind"
  "engine_desktop  engine/desktop/sqlite_store.h           sees"
  "engine_desktop  engine/gl/renderer.h                    blind"
  "engine_desktop  game/flow/game_run.h                blind"
  "game_state      game/state/progress.h                   sees"
  "game_state      engine/services/services.h              sees"
  "game_state      game/audio/sound_manager.h              blind"
  "game_state      game/flow/game_run.h                    blind"
  "game_state      engine/gl/renderer.h                    blind"
  "game_audio      game/audio/sound_manager.h              sees"
  "game_audio      game/assets/game_assets.h               blind"
  "game_assets     game/assets/game_assets.h               sees"
  "game_assets     game/ui/popup.h                         blind"
  "game_assets     game/level/road_manager.h               blind"
  "game_ui         game/ui/popup.h                         sees"
  "game_ui         game/state/progress.h                   blind"
  "game_ui         game/flow/menus.h                       blind"
  "game_ads        game/ads/facebook_ads.h                 sees"
  "game_ads        game/flow/ad_rewards.h                  blind"
  "game_ads        game/player/player_control.h            blind"
  "game_player     game/player/player_control.h            sees"
  "game_player     game/flow/game_run.h                    blind"
  "game_player     game/level/road_manager.h               blind"
  "game_player     game/scene/game_verbs.h                 blind"
  "game_shop       game/shop/shop_manager.h                sees"
  "game_shop       game/flow/menus.h                       blind"
  "game_shop       game/player/player_control.h            blind"
  "game_level      game/level/road_manager.h               sees"
  "game_level      game/flow/game_run.h                    blind"
  "game_level      game/shop/shop_manager.h                blind"
  "game_flow       game/flow/game_run.h                    sees"
  "game_flow       game/scene/screens.h                    blind"
  "game_flow       game/bot/autoplay.h                     blind"
  "game_flow       game/remote/update_prompts.h            blind"
  "game_remote     game/remote/update_prompts.h            sees"
  "game_remote     game/flow/game_run.h                    blind"
  "game_bot        game/bot/autoplay.h                     sees"
  "game_bot        game/scene/game_scene.h                 blind"
  "game_scene      game/scene/game_scene.h                 sees"
  "game_scene      engine/gl/renderer.h                    blind"
  "game_scene      engine/window/window.h                  blind"
  "game_scene      engine/desktop/sqlite_store.h           blind"
  "game_scene      app/application.h                       blind")

foreach(case ${layer_cases})
  string(REGEX REPLACE " +" ";" case "${case}")
  list(GET case 0 layer)
  list(GET case 1 header)
  list(GET case 2 expect)
  string(MAKE_C_IDENTIFIER "${header}" header_name)
  add_test(NAME layers.${layer}.${expect}.${header_name}
    COMMAND ${CMAKE_COMMAND}
      -DCOMPILER=${CMAKE_CXX_COMPILER}
      "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${layer},INTERFACE_INCLUDE_DIRECTORIES>,|>"
      -DSOURCE=${CMAKE_SOURCE_DIR}
      -DHEADER=${header}
      -DEXPECT=${expect}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layers/${layer}_${header_name}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_include.cmake)
endforeach()
