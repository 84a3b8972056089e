# Compiles one header against one layer's include path and checks that the layer sees it, or is blind to it: a
# layer sees itself and the layers below it, and nothing of the layers above nor of the game.
set(layer_cases
  "engine_core     engine/core/math.h                      sees"
  "engine_core     engine/physics/physics.h                blind"
  "engine_core     engine/render/camera.h                  blind"
  "engine_core     engine/platform/settings.h              blind"
  "engine_core     engine/ui/canvas.h                      blind"
  "engine_core     game/flow/game_manager.h                blind"
  "engine_physics  engine/physics/rigid_body.h             sees"
  "engine_physics  engine/render/camera.h                  blind"
  "engine_render   engine/render/camera.h                  sees"
  "engine_render   engine/ui/canvas.h                      blind"
  "engine_audio    engine/audio/audio_system.h             sees"
  "engine_audio    engine/platform/settings.h              blind"
  "engine_platform engine/platform/settings.h              sees"
  "engine_platform engine/platform/window/window.h         blind"
  "engine_platform engine/platform/net/http_get.h          blind"
  "engine_platform engine/ui/canvas.h                      blind"
  "engine_ui       engine/ui/canvas.h                      sees"
  "engine_ui       engine/platform/settings.h              sees"
  "engine_ui       engine/anim/tween.h                     blind"
  "engine_anim     engine/anim/tween.h                     sees"
  "engine_anim     engine/platform/window/window.h         blind"
  "engine_net      engine/platform/net/http_get.h          sees"
  "engine_net      engine/platform/ads/ad_screen.h         blind"
  "engine_ads      engine/platform/ads/ad_screen.h         sees"
  "engine_ads      engine/platform/window/window.h         blind"
  "engine_services engine/services/services.h             sees"
  "engine_services engine/platform/window/window.h         blind"
  "engine_window   engine/platform/window/window.h         sees"
  "engine_window   game/flow/game_manager.h                blind")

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
