#pragma once
// A linked GLSL program built from one body that compiles both as GLSL 3.30
// core and as GLSL ES 3.00 (only the version line differs).
#include <epoxy/gl.h>

#include <string>

namespace platform::desktop {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with one log line naming the program) when it does not build.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    // The version header put before every body.
    static std::string Header(bool gles);

private:
    bool BuildNow(const char* name, const char* vertexBody, const char* fragmentBody, bool gles);
    GLuint id_ = 0;
};

}  // namespace platform::desktop
