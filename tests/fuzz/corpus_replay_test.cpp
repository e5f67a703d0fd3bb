// Every seed of the fuzz corpus through the fuzz entry, in the ordinary
// (sanitized) test build: the seeds cover valid, damaged and hostile texts
// of both records, and stay a regression test where no fuzzer runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(RecordsFuzzCorpus, EverySeedLoadsWithoutFault) {
    const std::filesystem::path dir = std::filesystem::path(ZALVORA_SOURCE_DIR) / "tests/fuzz/corpus";
    int seeds = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ++seeds;
    }
    EXPECT_GE(seeds, 8);
    // Texts no seed file holds: empty, and far deeper than the format.
    for (const std::string& text : {std::string(), std::string(100000, '[') + std::string(100000, ']')})
        EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
