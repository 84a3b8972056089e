/*
 * Fills the GL function pointers declared in the header from the current context, so a context
 * must be current first and no GL call may come earlier.
 */
#include "engine/gl/gl_api.h"

#include <SDL.h>

namespace engine::gl {

bool LoadFunctions(std::string& missing) {
// Expands to an early return, so entries after the first missing one are not looked up.
#define ZESTRUN_GL_LOAD(type, name)                              \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) {                                                 \
        missing = #name;                                         \
        return false;                                            \
    }
    ZESTRUN_GL_FUNCTIONS(ZESTRUN_GL_LOAD)
#undef ZESTRUN_GL_LOAD
#define ZESTRUN_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));
    ZESTRUN_GL_OPTIONAL_FUNCTIONS(ZESTRUN_GL_LOAD_OPTIONAL)
#undef ZESTRUN_GL_LOAD_OPTIONAL
    return true;
}

}  // namespace engine::gl
