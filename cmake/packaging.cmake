# Installing the game and packaging it for Debian.

# The program may read the source tree's assets only while it runs from inside this build tree.
target_compile_definitions(game PRIVATE ZESTRUN_BUILD_TREE="${CMAKE_BINARY_DIR}")
