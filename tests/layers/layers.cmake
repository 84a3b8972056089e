# Compiles one header against one layer's include path and checks that the layer sees it, or is blind to it: a
# layer sees itself and the layers below it, and nothing of the layers above nor of the game.
set(layer_cases
  "engine_core     engine/core/math.h                      sees"
  "engine_core     engine/physics/physics.h                blind"
  "engine_core     engine/render/camera.h                  blind"
  "engine_core     engine/system/settings.h                blind"
  "engine_core     engine/ui/canvas.h                      blind"
  "engine_core     game/flow/game_manager.h                blind"
  "engine_physics  engine/physics/rigid_body.h             sees"
  "engine_physics  engine/render/camera.h                  blind"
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
  "engine_window   game/flow/game_manager.h                blind"
  "engine_desktop  engine/desktop/sqlite_store.h           sees"
  "engine_desktop  engine/gl/renderer.h                    blind"
  "engine_desktop  game/flow/game_manager.h                blind")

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
