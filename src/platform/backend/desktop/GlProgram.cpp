/*
 * Builds a GL program from two shader bodies, either from a saved driver binary or by compiling
 * and linking the sources. Build times BuildNow, which tries the cache first and, on a miss,
 * compiles both stages, links them and stores the result for the next run. Success leaves the
 * program's name in id_, failure leaves id_ at 0. Building needs a current GL context.
 */
#include "platform/backend/desktop/GlProgram.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/core/Log.h"

namespace platform::desktop {

namespace {

GLuint Compile(const char* name, GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one byte, and value-initialized to zero, so log.data() is a terminated string
        // even when the driver has no log to give.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Write(std::string("shader '") + name + "' does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// On ES, colours and fog go at medium precision; positions (the vertex
// stage's default) and texture coordinates (declared highp where they are
// read) keep full floats. Desktop GLSL accepts the qualifiers and ignores them.
std::string GlProgram::Header(bool gles) {
    return gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                      const GlProgramCache* cache) {
    const auto start = std::chrono::steady_clock::now();
    const bool built = BuildNow(name, vertexBody, fragmentBody, gles, cache);
    char line[160];
    std::snprintf(line, sizeof line, "program '%s' %s in %.1f ms", name, fromCache_ ? "from the cache" : "built",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    Log::Debug(line);
    return built;
}

bool GlProgram::BuildNow(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                         const GlProgramCache* cache) {
    // A rebuild drops the earlier program, so uniform locations fetched from it must be looked up
    // again. id_ goes to 0 so that the early return below cannot leave a deleted name for the
    // destructor.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    fromCache_ = false;
    const std::string head = Header(gles);
    const std::string vertex = head + vertexBody, fragment = head + fragmentBody;
    const bool cached = cache && cache->enabled();
    const std::uint64_t key = cached ? cache->Key(vertex, fragment) : 0;
    if (cached) {
        id_ = glCreateProgram();
        if (cache->Load(name, key, id_)) {
            fromCache_ = true;
            return true;
        }
        // A program a binary was refused for keeps no state worth trusting.
        glDeleteProgram(id_);
        id_ = 0;
    }
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    // Some drivers keep a binary to give back only when asked before linking.
    if (cached) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // A shader still attached to a program is only marked for deletion here and goes away with
    // that program, so neither outcome of the link has to free it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        Log::Write(std::string("shader '") + name + "' does not link: " + log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    if (cached) cache->Store(name, key, id_);
    return true;
}

}  // namespace platform::desktop
