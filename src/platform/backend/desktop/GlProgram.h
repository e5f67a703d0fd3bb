#pragma once
// A linked GLSL program built from one body that compiles both as GLSL 3.30
// core and as GLSL ES 3.00 (only the version line differs).
#include <epoxy/gl.h>

#include <string>

#include "platform/backend/desktop/GlProgramCache.h"

namespace platform::desktop {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with one log line naming the program) when it does not build.
    // With a cache: linked from its binary when it holds this program's,
    // else compiled and then kept there.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
               const GlProgramCache* cache = nullptr);
    // Linked from the cache in the last Build.
    bool fromCache() const { return fromCache_; }
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    // The version header put before every body.
    static std::string Header(bool gles);

private:
    bool BuildNow(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                  const GlProgramCache* cache);
    GLuint id_ = 0;
    bool fromCache_ = false;
};

}  // namespace platform::desktop
