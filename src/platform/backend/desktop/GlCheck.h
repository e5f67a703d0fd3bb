#pragma once
// A check for the errors a GL call left, in Debug builds only (a Release
// build never asks the driver: glGetError can stall it). Called after the
// uploads, where a bad size or format shows first.
#include <epoxy/gl.h>

#ifndef NDEBUG
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#endif

namespace platform::desktop {

// Logs "GL error 0x.... after <what>" for each error pending, once for each
// place and error, so a fault that repeats every frame does not flood the log.
inline void CheckGl([[maybe_unused]] const char* what) {
#ifndef NDEBUG
    static std::set<std::pair<std::string, GLenum>> seen;
    // Bounded: a lost context may answer with an error at every call.
    for (int i = 0; i < 8; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        if (!seen.emplace(what, e).second) continue;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(e));
        Log::Write(std::string("GL error ") + code + " after " + what);
    }
#endif
}

}  // namespace platform::desktop
