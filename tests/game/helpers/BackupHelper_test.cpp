// Copies of unreadable records: kept, never twice, and within bounds.
#include "game/helpers/BackupHelper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameFixture.h"
#include "game/PlayerInfo.h"
#include "platform/store/Json.h"

namespace zalvora_test {
namespace {

using platform::Store;
using zalvora::BackupHelper;
using zalvora::PlayerInfo;

class BackupTest : public GameFixture {
protected:
    // The copies under "k.bak", "k.bak.1", ... in key order, up to the first gap.
    static std::vector<std::string> Copias() {
        std::vector<std::string> out;
        for (int n = 0;; ++n) {
            const std::string k = n == 0 ? "k.bak" : "k.bak." + std::to_string(n);
            if (!Store::HasKey(k)) return out;
            out.push_back(Store::GetString(k));
        }
    }
    std::uintmax_t FileBytes() const {
        std::uintmax_t total = 0;
        std::error_code ec;
        for (const char* f : {"/store.db", "/store.db-wal"}) {
            const auto n = std::filesystem::file_size(const_cast<BackupTest*>(this)->driver().dataDir() + f, ec);
            if (!ec) total += n;
        }
        return total;
    }
};

TEST_F(BackupTest, KeepsTheThreeMostRecentDistinctTexts) {
    using V = std::vector<std::string>;
    EXPECT_EQ("k.bak", BackupHelper::Guardar("k.bak", "a"));
    EXPECT_EQ("k.bak", BackupHelper::Guardar("k.bak", "a"));  // kept once
    EXPECT_EQ("k.bak.1", BackupHelper::Guardar("k.bak", "b"));
    EXPECT_EQ("k.bak.2", BackupHelper::Guardar("k.bak", "c"));
    EXPECT_EQ("k.bak.2", BackupHelper::Guardar("k.bak", "d"));
    EXPECT_EQ(Copias(), (V{"b", "c", "d"}));
    EXPECT_EQ("k.bak", BackupHelper::Guardar("k.bak", "b"));  // still kept: nothing moves
    EXPECT_EQ(Copias(), (V{"b", "c", "d"}));

    // A store from before the bound, with many copies: the newest stay.
    for (int n = 3; n < 50; ++n) Store::SetString("k.bak." + std::to_string(n), "old " + std::to_string(n));
    EXPECT_EQ("k.bak.2", BackupHelper::Guardar("k.bak", "e"));
    EXPECT_EQ(Copias(), (V{"old 48", "old 49", "e"}));
    EXPECT_FALSE(Store::HasKey("k.bak.3"));
    EXPECT_FALSE(Store::HasKey("k.bak.49"));

    // A text longer than any readable one is kept whole: its first bytes
    // alone used to be kept, which no reader could ever use.
    std::string huge(platform::kJsonMaxBytes + 100, 'h');
    huge.back() = 'z';
    BackupHelper::Guardar("k.bak", huge);
    EXPECT_TRUE(Copias().back() == huge);
}

// A record that comes back damaged at every start, differently each time,
// once added a key for good at each start (100 starts of 1 MB made 211 MB).
TEST_F(BackupTest, RepeatedBadLoadsLeaveABoundedStore) {
    const std::size_t tamanho = 256 * 1024;
    std::vector<std::string> textos;
    for (int i = 0; i < 12; ++i) {
        textos.push_back("damaged " + std::to_string(i) + std::string(tamanho, static_cast<char>('a' + i)));
        Store::SetString("pij", textos.back());
        PlayerInfo::GetNewInstance();
        PlayerInfo::GetInstance()->Salvar();  // a game over: a fresh "pij" replaces the bad one
        NewProcess();
    }
    EXPECT_EQ(Store::GetString("pij.bak"), textos[9]);
    EXPECT_EQ(Store::GetString("pij.bak.1"), textos[10]);
    EXPECT_EQ(Store::GetString("pij.bak.2"), textos[11]);
    EXPECT_FALSE(Store::HasKey("pij.bak.3"));
    driver().Shutdown();
    EXPECT_LT(FileBytes(), 5 * tamanho) << "three copies and the record, not twelve";
}

}  // namespace
}  // namespace zalvora_test
