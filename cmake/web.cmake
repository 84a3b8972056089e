# The browser build (Emscripten), included by the root CMakeLists.txt in place of the desktop's find_package calls.
#
# tools/web.sh builds the libraries into one prefix (ZESTRUN_WEB_PREFIX) and configures this build with emcmake.
# Here each library becomes an imported target under the name the desktop's find_package gives it, so the engine's
# layers are declared once, in the root file, for both builds. What the browser lacks becomes an empty target:
# fontconfig (the fonts are bundled in the page's data), GLES (WebGL2 comes with the link flags), libcurl (the
# browser's fetch stands in, see engine/net/http_job.h).
#
# zestrun_web_targets(), called after the game's library, adds the browser's backends (engine/web), the page's
# program (app/web_main.cpp) and the page itself; the desktop's backends, tests, benchmarks and packaging are not
# part of this build.
set(ZESTRUN_WEB_PREFIX "" CACHE PATH "The prefix tools/web.sh built the libraries into")
if(NOT EXISTS "${ZESTRUN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries in ZESTRUN_WEB_PREFIX='${ZESTRUN_WEB_PREFIX}': build the browser version with "
                      "tools/web.sh, which builds them first")
endif()
set(web_lib ${ZESTRUN_WEB_PREFIX}/lib)
# Debian's Emscripten runs node scripts that need Debian's node modules, wherever the build is started from.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(web_include ${ZESTRUN_WEB_PREFIX}/include)

# No threads in the browser: the two background jobs of the desktop (the clip baker and the web fetches) run on the
# main loop there (see engine/audio/clip_baker.h and engine/net/http_job.h). C++ exceptions are the wasm ones:
# nlohmann/json reports a parse error by throwing.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
# What Emscripten 3.1.6's libc++ lacks of C++20, in the standard's names (<coroutine>).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web_compat)
add_link_options(-fwasm-exceptions)

# web_library(target files... [INCLUDES dirs...] [LINK options...]): an imported target over archives of the prefix.
function(web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 lib "" "" "FILES;INCLUDES;LINK")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM lib_FILES PREPEND ${web_lib}/)
  target_link_libraries(${target} INTERFACE ${lib_FILES} ${lib_LINK})
  target_include_directories(${target} INTERFACE ${lib_INCLUDES})
endfunction()

web_library(SDL2::SDL2 FILES libSDL2.a INCLUDES ${web_include}/SDL2 ${web_include})
web_library(SDL2_ttf::SDL2_ttf FILES libSDL2_ttf.a libfreetype.a INCLUDES ${web_include}/SDL2)
web_library(PkgConfig::SDL2_IMAGE FILES libSDL2_image.a INCLUDES ${web_include}/SDL2)
web_library(PkgConfig::BULLET FILES libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDES ${web_include}/bullet)
web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
web_library(OpenAL::OpenAL LINK -lopenal)
web_library(PkgConfig::GLES)
web_library(PkgConfig::FONTCONFIG)
set(CURL_INCLUDE_DIRS "")

function(zestrun_web_targets)
  # The browser's backends: the store in the page's localStorage, links and shares through the page, the data
  # folder in memory.
  zestrun_layer(engine_web engine/web
    SOURCES web_os.cpp web_page.cpp web_store.cpp
    HEADERS web_os.h web_page.h web_store.h)
  target_link_libraries(engine_web PUBLIC engine_core engine_system)

  add_library(app STATIC
    app/application.cpp app/coin_sprite.cpp app/console_loop.cpp app/icon_verb.cpp app/options.cpp
    app/share_chooser.cpp app/view_verbs.cpp app/web_loop.cpp)
  target_include_directories(app PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(app PUBLIC game engine_gl engine_window engine_web PRIVATE zestrun_warnings)
  target_compile_definitions(app PUBLIC ZESTRUN_VERSION="${PROJECT_VERSION}")

  # The page's data: the assets and the fonts, subset to the characters the game writes (tools/web_fonts.sh).
  set(data ${CMAKE_BINARY_DIR}/data)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  add_custom_command(OUTPUT ${data}/fonts/stamp
    COMMAND ${CMAKE_SOURCE_DIR}/tools/web_fonts.sh ${CMAKE_SOURCE_DIR} ${data}/fonts
    COMMAND ${CMAKE_COMMAND} -E touch ${data}/fonts/stamp
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web_fonts.sh ${asset_files}
    COMMENT "Subsetting the fonts to the game's characters" VERBATIM)
  add_custom_target(web_fonts DEPENDS ${data}/fonts/stamp)

  add_executable(zestrun app/web_main.cpp)
  add_dependencies(zestrun web_fonts)
  target_link_libraries(zestrun PRIVATE app zestrun_warnings)
  set_target_properties(zestrun PROPERTIES SUFFIX .js)
  target_link_options(zestrun PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_zestrun_console,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${data}/fonts@/fonts"
    "SHELL:--exclude-file */stamp")
  set_property(TARGET zestrun APPEND PROPERTY LINK_DEPENDS ${asset_files} ${data}/fonts/stamp)

  # The page and its licence texts beside the program.
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
  configure_file(${CMAKE_SOURCE_DIR}/web/zestrun_page.js ${CMAKE_BINARY_DIR}/zestrun_page.js COPYONLY)
  # The wasm side of bench/web's physics step, run under node on the real file system.
  add_executable(level_step bench/web/level_step.cpp)
  target_link_libraries(level_step PRIVATE app zestrun_warnings)
  set_target_properties(level_step PROPERTIES SUFFIX .js)
  target_link_options(level_step PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sUSE_WEBGL2=1 -sFULL_ES3=1 -sFETCH=1)

  # The licences page the loading screen links to: the same text as the Debian package's copyright file.
  file(READ ${CMAKE_SOURCE_DIR}/packaging/copyright copyright)
  string(REPLACE "&" "&amp;" copyright "${copyright}")
  string(REPLACE "<" "&lt;" copyright "${copyright}")
  file(WRITE ${CMAKE_BINARY_DIR}/licenses.html "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Zestrun: licences</title>\n"
    "<h1>Zestrun: licences</h1>\n<p>The game's code is under the MIT licence; the page bundles subsets of three fonts, "
    "each under its own licence.</p>\n<pre>${copyright}</pre>\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/copyright)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/icons/zestrun-64.png ${CMAKE_BINARY_DIR}/favicon.png COPYONLY)
endfunction()
