/*
 * Holds the one table of GL function pointers the program shares and fills it by name from the
 * current context.
 */
#include "platform/backends/sdl/GlApi.h"

#include <SDL.h>

namespace {
GlApi gApi;
}  // namespace

GlApi& gl() {
    return gApi;
}

bool GlApi::Load(const char** missing) {
// The name is pasted together, so GetString looks up "glGetString".
#define STICKFOLK_GL_LOAD(type, fn)                               \
    fn = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #fn)); \
    if (fn == nullptr) {                                          \
        if (missing != nullptr) *missing = "gl" #fn;              \
        return false;                                             \
    }
    STICKFOLK_GL_FUNCTIONS(STICKFOLK_GL_LOAD)
#undef STICKFOLK_GL_LOAD
    return true;
}
