#pragma once
// Linked programs kept between runs as the driver's own binaries
// (glGetProgramBinary / glProgramBinary), one file per program in a folder
// of the data folder. A file is used only when it was made for the same
// driver (vendor, renderer, version) and the same shader text; anything
// else (missing, not a cache file, another driver or text, damaged, refused
// by the driver) means compiling as without a cache, with one log line for
// a file that was there but could not be used.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The cache's key for a program: changes with any of the driver's strings
// and with either stage's full text (version header included).
std::uint64_t ProgramCacheKey(std::string_view vendor, std::string_view renderer, std::string_view version,
                              std::string_view vertex, std::string_view fragment);

struct ProgramBinary {
    GLenum format = 0;
    std::vector<std::uint8_t> bytes;
};

// A cache file's contents, made and read without GL.
enum class ProgramCacheRead { Ok, Foreign, Stale, Damaged };
std::vector<std::uint8_t> EncodeProgramCache(std::uint64_t key, const ProgramBinary& binary);
ProgramCacheRead DecodeProgramCache(const std::vector<std::uint8_t>& file, std::uint64_t key, ProgramBinary& out);

class GlProgramCache {
public:
    // folder empty: no cache (every program is compiled).
    explicit GlProgramCache(std::string folder);
    // The current context's driver, for the keys; false (and every Load
    // fails) when it keeps no program binaries.
    bool Attach();
    bool enabled() const { return enabled_; }
    std::uint64_t Key(std::string_view vertex, std::string_view fragment) const;

    // Gives `program` (made, not linked) the cached binary of `name`; true
    // when it is linked from it.
    bool Load(const char* name, std::uint64_t key, GLuint program) const;
    // Keeps the binary of the linked `program` for the next runs.
    void Store(const char* name, std::uint64_t key, GLuint program) const;
    // The file that holds a program of this name.
    std::string PathOf(const char* name) const;

private:
    std::string folder_;
    std::string vendor_, renderer_, version_;
    bool enabled_ = false;
};

}  // namespace platform::desktop
