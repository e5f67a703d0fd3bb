/*
 * Saves linked GL programs to disk and gives them back on a later run. Attach must succeed first:
 * it records the driver's strings, which Key hashes together with the shader text. Load reads a
 * file, has DecodeProgramCache check it against that key, and hands the bytes to the driver, which
 * may still refuse them. Store goes the other way through EncodeProgramCache. A miss or a refused
 * file makes Load return false, and the caller then compiles.
 */
#include "platform/backend/desktop/GlProgramCache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace platform::desktop {

namespace {

// "ZLVGLPB" and the layout's version.
constexpr char kMagic[8] = {'Z', 'L', 'V', 'G', 'L', 'P', 'B', '1'};
// magic, key, format, size, checksum; then the binary.
constexpr std::size_t kHeader = 8 + 8 + 4 + 4 + 8;
// No program of ours comes near this; a larger size is a damaged field.
constexpr std::uint32_t kMaxBinary = 64u << 20;

// The hash runs on from h, so calls can be chained over several pieces; a new one starts at
// kFnvStart. With n of 0 it returns h unchanged.
std::uint64_t Fnv1a(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

// Each part with its length, so that no two splits of the same characters
// give the same key.
std::uint64_t AddPart(std::uint64_t h, std::string_view s) {
    const std::uint64_t n = s.size();
    h = Fnv1a(h, &n, sizeof n);
    return Fnv1a(h, s.data(), s.size());
}

// Appends the value in the machine's own byte order, and Get reads it back the same way.
template <class T> void Put(std::vector<std::uint8_t>& out, T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}
// memcpy because the bytes at that offset need not be aligned for T. Nothing is checked here: the
// caller must know that the vector holds at + sizeof(T) bytes.
template <class T> T Get(const std::vector<std::uint8_t>& in, std::size_t at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}

std::string GlString(GLenum what) {
    // glGetString can return null on an error, and a std::string must not be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(what));
    return s ? s : "";
}

}  // namespace

std::uint64_t ProgramCacheKey(std::string_view vendor, std::string_view renderer, std::string_view version,
                              std::string_view vertex, std::string_view fragment) {
    std::uint64_t h = kFnvStart;
    h = AddPart(h, std::string_view(kMagic, sizeof kMagic));
    for (std::string_view part : {vendor, renderer, version, vertex, fragment}) h = AddPart(h, part);
    return h;
}

std::vector<std::uint8_t> EncodeProgramCache(std::uint64_t key, const ProgramBinary& binary) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.reserve(kHeader + binary.bytes.size());
    Put(out, key);
    Put(out, static_cast<std::uint32_t>(binary.format));
    Put(out, static_cast<std::uint32_t>(binary.bytes.size()));
    Put(out, Fnv1a(kFnvStart, binary.bytes.data(), binary.bytes.size()));
    out.insert(out.end(), binary.bytes.begin(), binary.bytes.end());
    return out;
}

ProgramCacheRead DecodeProgramCache(const std::vector<std::uint8_t>& file, std::uint64_t key, ProgramBinary& out) {
    if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return ProgramCacheRead::Foreign;
    // The fields sit at fixed offsets: key 8, format 16, size 20, checksum 24, binary from 32. In
    // a file below 32 bytes the reads that follow could run past the end.
    if (file.size() < kHeader) return ProgramCacheRead::Damaged;
    // Compared before the body is checked, so a file of another driver counts as stale even when
    // its binary is damaged too.
    if (Get<std::uint64_t>(file, 8) != key) return ProgramCacheRead::Stale;
    const auto format = Get<std::uint32_t>(file, 16);
    const auto size = Get<std::uint32_t>(file, 20);
    // The size must account for the file exactly: a 100-byte binary means a 132-byte file, so a
    // cut or lengthened one fails. This also bounds what the checksum below reads.
    if (size == 0 || size > kMaxBinary || file.size() != kHeader + size) return ProgramCacheRead::Damaged;
    if (Get<std::uint64_t>(file, 24) != Fnv1a(kFnvStart, file.data() + kHeader, size)) return ProgramCacheRead::Damaged;
    out.format = format;
    out.bytes.assign(file.begin() + kHeader, file.end());
    return ProgramCacheRead::Ok;
}

GlProgramCache::GlProgramCache(std::string folder) : folder_(std::move(folder)) {}

bool GlProgramCache::Attach() {
    // Off until the checks below have passed, so a failed second Attach does not leave the cache
    // working with the earlier driver's strings.
    enabled_ = false;
    if (folder_.empty()) return false;
    // Core in GL 4.1 and ES 3.0, an extension before.
    const bool entry = epoxy_is_desktop_gl()
                           ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                           : epoxy_gl_version() >= 30;
    if (!entry) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return false;
    vendor_ = GlString(GL_VENDOR);
    renderer_ = GlString(GL_RENDERER);
    version_ = GlString(GL_VERSION);
    enabled_ = true;
    return true;
}

std::uint64_t GlProgramCache::Key(std::string_view vertex, std::string_view fragment) const {
    return ProgramCacheKey(vendor_, renderer_, version_, vertex, fragment);
}

// Anything but ASCII letters and digits becomes '-', so a name cannot add a folder level:
// "gui/image" gives "gui-image.glprog".
std::string GlProgramCache::PathOf(const char* name) const {
    std::string file;
    for (const char* c = name; *c; ++c) {
        const char ch = *c;
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        file += plain ? ch : '-';
    }
    return folder_ + "/" + file + ".glprog";
}

bool GlProgramCache::Load(const char* name, std::uint64_t key, GLuint program) const {
    if (!enabled_) return false;
    const std::string path = PathOf(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // not made yet: a first run
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ProgramBinary binary;
    const char* why = nullptr;
    switch (DecodeProgramCache(file, key, binary)) {
        case ProgramCacheRead::Ok: break;
        case ProgramCacheRead::Foreign: why = "is not a program cache file"; break;
        case ProgramCacheRead::Stale: why = "was made for another driver or other shaders"; break;
        case ProgramCacheRead::Damaged: why = "is damaged"; break;
    }
    if (!why) {
        glProgramBinary(program, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked) return true;
        why = "was refused by the driver";
    }
    Log::Write("program cache '" + path + "' " + why + ": compiled again");
    return false;
}

void GlProgramCache::Store(const char* name, std::uint64_t key, GLuint program) const {
    if (!enabled_) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    ProgramBinary binary;
    binary.bytes.resize(static_cast<std::size_t>(length));
    GLsizei got = 0;
    glGetProgramBinary(program, length, &got, &binary.format, binary.bytes.data());
    if (got <= 0) return;
    // The driver may write fewer bytes than it announced; the rest must not reach the file, whose
    // size and checksum cover the binary.
    binary.bytes.resize(static_cast<std::size_t>(got));
    const std::string path = PathOf(name);
    std::error_code ec;
    // The error is not looked at here: without the folder the stream below fails to open, and the
    // flush check catches that.
    std::filesystem::create_directories(folder_, ec);
    // Written aside and renamed over: a run stopped half-way leaves the old
    // file or none, never half of one.
    const std::string part = path + ".part";
    const auto bytes = EncodeProgramCache(key, binary);
    {
        // The enclosing block closes this stream before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            Log::Write("program cache '" + path + "' cannot be written: compiled again at the next start");
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        Log::Write("program cache '" + path + "' cannot be written (" + ec.message() +
                   "): compiled again at the next start");
        // Comes after the log line because remove overwrites ec.
        std::filesystem::remove(part, ec);
    }
}

}  // namespace platform::desktop
