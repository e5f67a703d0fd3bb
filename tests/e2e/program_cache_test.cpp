// Linked programs kept between runs: the key follows the driver and the
// text, and a cache file that cannot be used is compiled past, said once in
// the log, and replaced by a good one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "e2e/DesktopFixture.h"
#include "platform/backend/desktop/GlProgram.h"
#include "platform/backend/desktop/GlProgramCache.h"
#include "platform/core/Log.h"

namespace {

using namespace platform;
using namespace platform::desktop;

// Each row changes one part of the base call, so a key that ignored that part would equal the base
// and fail under the row's name. The last row moves "out" from the start of the fragment text to
// the end of the vertex text: joined, both pairs read "void main(){}out vec4 c;", so hashing the
// bare joined text would not tell them apart.
TEST(ProgramCacheKey, ChangesWithEachPartAndWithHowTheTextIsSplit) {
    const auto base = ProgramCacheKey("Mesa", "llvmpipe", "4.5 Mesa 22.3.6", "void main(){}", "out vec4 c;");
    EXPECT_EQ(base, ProgramCacheKey("Mesa", "llvmpipe", "4.5 Mesa 22.3.6", "void main(){}", "out vec4 c;"));
    const struct {
        const char* what;
        std::uint64_t key;
    } others[] = {
        {"vendor", ProgramCacheKey("Intel", "llvmpipe", "4.5 Mesa 22.3.6", "void main(){}", "out vec4 c;")},
        {"renderer", ProgramCacheKey("Mesa", "softpipe", "4.5 Mesa 22.3.6", "void main(){}", "out vec4 c;")},
        {"version", ProgramCacheKey("Mesa", "llvmpipe", "4.5 Mesa 23.0.0", "void main(){}", "out vec4 c;")},
        {"vertex text", ProgramCacheKey("Mesa", "llvmpipe", "4.5 Mesa 22.3.6", "void main(){ }", "out vec4 c;")},
        {"fragment text", ProgramCacheKey("Mesa", "llvmpipe", "4.5 Mesa 22.3.6", "void main(){}", "out vec4 d;")},
        {"the same characters split elsewhere",
         ProgramCacheKey("Mesa", "llvmpipe", "4.5 Mesa 22.3.6", "void main(){}out", " vec4 c;")},
    };
    for (const auto& o : others) EXPECT_NE(o.key, base) << o.what;
}

TEST(ProgramCacheFile, ReadsBackItsOwnAndTellsForeignStaleAndDamagedFiles) {
    // No GL context is used in this test, so the format and bytes need mean nothing to a driver;
    // they only have to come back unchanged.
    const ProgramBinary binary{0x8741, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const std::uint64_t key = 42;
    const std::vector<std::uint8_t> good = EncodeProgramCache(key, binary);
    ProgramBinary back;
    ASSERT_EQ(DecodeProgramCache(good, key, back), ProgramCacheRead::Ok);
    EXPECT_EQ(back.format, binary.format);
    EXPECT_EQ(back.bytes, binary.bytes);

    // Works on a fresh copy of the good file at each call, so a row carries its own damage and
    // none from the rows before.
    auto with = [&](auto change) {
        auto f = good;
        change(f);
        return f;
    };
    // An empty file has no start to recognise and so counts as Foreign, not Damaged. The flipped
    // bit keeps the length right, so only a check of the contents can notice it. A well-formed
    // file holding no binary is Damaged too.
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        ProgramCacheRead expected;
    } cases[] = {
        {"empty", {}, ProgramCacheRead::Foreign},
        {"another file's start", with([](auto& f) { f[0] = 'P'; }), ProgramCacheRead::Foreign},
        {"another key", EncodeProgramCache(key + 1, binary), ProgramCacheRead::Stale},
        {"cut in the header", with([](auto& f) { f.resize(20); }), ProgramCacheRead::Damaged},
        {"cut in the binary", with([](auto& f) { f.pop_back(); }), ProgramCacheRead::Damaged},
        {"a byte too many", with([](auto& f) { f.push_back(0); }), ProgramCacheRead::Damaged},
        {"a changed byte of the binary", with([](auto& f) { f.back() ^= 0x40; }), ProgramCacheRead::Damaged},
        {"a size far too large", with([](auto& f) { f[23] = 0x7f; }), ProgramCacheRead::Damaged},
        {"no binary", EncodeProgramCache(key, ProgramBinary{0x8741, {}}), ProgramCacheRead::Damaged},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeProgramCache(c.file, key, back), c.expected) << c.what;
}

// The key covers GlProgram::Header followed by this text, not this text alone.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";
// uColor feeds the output, so the linker keeps it and Build below can look it up.
const char* kFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// A real context: the driver's own binaries, and its refusal of a bad one.
class ProgramCacheFixture : public e2e::DesktopFixture<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        cache_ = std::make_unique<GlProgramCache>(dir() / "cache");
        // The skip returns from SetUp and the test body does not run, so the tests may take a
        // working cache for granted.
        if (!cache_->Attach()) GTEST_SKIP() << "this driver keeps no program binaries";
        gles_ = backend().window().gles();
        // Must match the full text that GlProgram::Build makes its key from; otherwise decoding
        // the kept file with key_ would give Stale.
        key_ = cache_->Key(GlProgram::Header(gles_) + kVertex, GlProgram::Header(gles_) + kFragment);
    }
    // Built as the renderer builds its programs; true when linked and usable.
    bool Build(GlProgram& p) {
        // GL gives -1 for a uniform it cannot find, so a location of 0 or more shows a program
        // that really linked. File and Write use the same name, "probe", to reach the file this
        // build reads and leaves.
        return p.Build("probe", kVertex, kFragment, gles_, cache_.get()) && p.Uniform("uColor") >= 0;
    }
    // A missing file reads as an empty vector, which decodes as Foreign, so the caller's check
    // fails instead of this read.
    std::vector<std::uint8_t> File() const {
        std::ifstream in(cache_->PathOf("probe"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stream closes on return, so the bytes are in the file before the next Build opens it.
    void Write(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(cache_->PathOf("probe"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::unique_ptr<GlProgramCache> cache_;
    bool gles_ = false;
    std::uint64_t key_ = 0;
};

TEST_F(ProgramCacheFixture, TheSecondBuildIsLinkedFromTheFirstOnesBinary) {
    GlProgram first, second;
    ASSERT_TRUE(Build(first));
    EXPECT_FALSE(first.fromCache());
    ProgramBinary kept;
    ASSERT_EQ(DecodeProgramCache(File(), key_, kept), ProgramCacheRead::Ok);
    ASSERT_TRUE(Build(second));
    EXPECT_TRUE(second.fromCache());
}

TEST_F(ProgramCacheFixture, AFileThatCannotBeUsedIsCompiledPastAndReplaced) {
    GlProgram made;
    ASSERT_TRUE(Build(made));
    ProgramBinary real;
    ASSERT_EQ(DecodeProgramCache(File(), key_, real), ProgramCacheRead::Ok);
    auto flipped = File();
    // The last byte belongs to the binary, so start, key and length still fit and only the
    // contents are wrong.
    flipped.back() ^= 0x5a;
    // Real format, real size and, below, the right key: the file decodes as Ok, and only the
    // driver can turn it down.
    ProgramBinary garbage{real.format, std::vector<std::uint8_t>(real.bytes.size(), 0xab)};
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* logged;
    } cases[] = {
        {"foreign", {'n', 'o', 't', ' ', 'o', 'u', 'r', 's', '\n'}, "is not a program cache file"},
        {"stale", EncodeProgramCache(key_ + 1, real), "was made for another driver or other shaders"},
        {"damaged", flipped, "is damaged"},
        {"refused", EncodeProgramCache(key_, garbage), "was refused by the driver"},
    };
    for (const auto& c : cases) {
        Write(c.file);
        // The checks before EndCapture are EXPECTs, which carry on after a failure, so the capture
        // is ended even when a build fails.
        Log::BeginCapture();
        GlProgram p;
        EXPECT_TRUE(Build(p)) << c.what;
        EXPECT_FALSE(p.fromCache()) << c.what;
        const auto lines = Log::EndCapture();
        // Both phrases must stand in the same line: the reason and what was done about it.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(c.logged) != std::string::npos && l.find("compiled again") != std::string::npos;
        })) << c.what;
        ProgramBinary again;
        EXPECT_EQ(DecodeProgramCache(File(), key_, again), ProgramCacheRead::Ok) << c.what << ": not replaced";
    }
}

}  // namespace
