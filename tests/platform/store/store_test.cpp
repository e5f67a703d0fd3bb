// The persistent key-value store: what a later process reads back, and
// what happens when the file or the disk lets it down.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "support/HeadlessDriver.h"
#include "support/TempFolder.h"

using platform::KeyValueStore;
using platform::Log;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zalvora-store-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        dir = tmpl;
        path = dir + "/store.db";
        Log::SetStderr(false);
        Log::BeginCapture();
    }
    void TearDown() override {
        Log::Reset();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    static std::vector<std::string> Lines() { return Log::Captured(); }
    static void ClearLog() { Log::BeginCapture(); }
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Runs fn in a child process; its return value is the exit status
    // (0 = every check held; any other value names the first that failed).
    static int InChild(const std::function<int()>& fn) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) _exit(fn());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }

    std::string dir, path;
};

using Value = KeyValueStore::Value;
struct Entry {
    std::string key;
    Value value;
};

void Put(KeyValueStore& s, const Entry& e) {
    if (auto* i = std::get_if<std::int32_t>(&e.value)) s.SetInt(e.key, *i);
    else if (auto* f = std::get_if<float>(&e.value)) s.SetFloat(e.key, *f);
    else s.SetString(e.key, std::get<std::string>(e.value));
}

// Reads a key back with the getter of its type; the other getters give defaults.
::testing::AssertionResult Holds(const KeyValueStore& s, const Entry& e) {
    if (!s.HasKey(e.key)) return ::testing::AssertionFailure() << "'" << e.key << "' missing";
    if (auto* i = std::get_if<std::int32_t>(&e.value)) {
        if (s.GetInt(e.key) != *i || s.GetFloat(e.key) != 0.0f || !s.GetString(e.key).empty())
            return ::testing::AssertionFailure() << "'" << e.key << "' int reads " << s.GetInt(e.key);
    } else if (auto* f = std::get_if<float>(&e.value)) {
        if (s.GetFloat(e.key) != *f || s.GetInt(e.key) != 0 || !s.GetString(e.key).empty())
            return ::testing::AssertionFailure() << "'" << e.key << "' float reads " << s.GetFloat(e.key);
    } else {
        const auto& t = std::get<std::string>(e.value);
        if (s.GetString(e.key) != t || s.GetInt(e.key) != 0 || s.GetFloat(e.key) != 0.0f)
            return ::testing::AssertionFailure() << "'" << e.key << "' text reads '" << s.GetString(e.key) << "'";
    }
    return ::testing::AssertionSuccess();
}

const std::vector<Entry>& Samples() {
    static const std::vector<Entry> entries = {
        {"Idioma", std::int32_t{3}},
        {"min", std::int32_t{INT32_MIN}},
        {"max", std::int32_t{INT32_MAX}},
        {"ajusteTela", 0.1f},
        {"negative", -1234.5678f},
        {"tiny", 1e-30f},
        {"pij", std::string(R"({"recorde":12,"nome":"Zé \"o\" 'rei'"})")},
        {"empty", std::string()},
        {"nul inside", std::string("a\0b", 3)},
        {"x'); DROP TABLE store; --", std::string("'; DELETE FROM store; --")},
        {"", std::string("empty key")},
        {"ção ü 日本", std::string("texto ção 日本")},
        {"long", std::string(100000, 'x')},
    };
    return entries;
}

}  // namespace

TEST_F(StoreTest, WhatANewProcessReadsBack) {
    KeyValueStore a;
    ASSERT_TRUE(a.Open(path));
    for (const auto& e : Samples()) Put(a, e);
    ASSERT_TRUE(a.Save());
    a.Close();
    {
        KeyValueStore b;  // the next process
        ASSERT_TRUE(b.Open(path));
        for (const auto& e : Samples()) EXPECT_TRUE(Holds(b, e));
    }
    ASSERT_TRUE(a.Open(path));
    // Changes of type, deletions and unsaved changes.
    a.SetString("Idioma", "now text");
    a.DeleteKey("min");
    a.SetInt("new", 5);
    ASSERT_TRUE(a.Save());
    a.SetInt("unsaved", 1);
    a.Close();  // without a save
    KeyValueStore c;
    ASSERT_TRUE(c.Open(path));
    EXPECT_TRUE(Holds(c, {"Idioma", std::string("now text")}));
    EXPECT_FALSE(c.HasKey("min"));
    EXPECT_TRUE(Holds(c, {"new", std::int32_t{5}}));
    EXPECT_FALSE(c.HasKey("unsaved"));
    EXPECT_TRUE(Holds(c, {"max", std::int32_t{INT32_MAX}}));
    // The table is the documented one, and intact despite the hostile key.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(SQLITE_OK,
              sqlite3_prepare_v2(db, "SELECT type, value FROM store WHERE key = 'new';", -1, &st, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
    EXPECT_STREQ("int", reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    EXPECT_EQ(5, sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Only the reads with the other getters, each naming its key.
    for (const auto& l : Lines()) EXPECT_NE(std::string::npos, l.find("read as absent")) << l;
}

// Values that do not fit their type, or are not of the type they are read
// as, read as absent with one line naming the key, so the reader's own
// fallback applies (a 64-bit int used to be wrapped to 32 bits).
TEST_F(StoreTest, ValuesThatDoNotFitOrAreOfAnotherTypeReadAsAbsent) {
    struct Case {
        const char* type;
        const char* value;  // an SQL literal
        std::optional<Value> reads;
        const char* line;  // what the line says after the key, or null for none
    };
    const Case cases[] = {
        {"int", "2147483647", Value{std::int32_t{INT32_MAX}}, nullptr},
        {"int", "-2147483648", Value{std::int32_t{INT32_MIN}}, nullptr},
        {"int", "2147483648", std::nullopt, "holds int 2147483648, beyond 32 bits"},
        {"int", "-9223372036854775808", std::nullopt, "holds int -9223372036854775808, beyond 32 bits"},
        {"int", "'12'", std::nullopt, "is an int holding text"},
        {"int", "1.5", std::nullopt, "is an int holding a real number"},
        {"int", "NULL", std::nullopt, "is an int holding null"},
        {"float", "3", Value{3.0f}, nullptr},
        {"float", "-0.25", Value{-0.25f}, nullptr},
        {"float", "1e39", std::nullopt, "beyond a float"},
        {"float", "'0.5'", std::nullopt, "is a float holding text"},
        {"text", "'ok'", Value{std::string("ok")}, nullptr},
        {"text", "42", std::nullopt, "is a text holding an integer"},
        {"text", "x'00ff'", std::nullopt, "is a text holding a blob"},
        {"bool", "1", std::nullopt, "has the unknown type 'bool'"},
    };
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string sql = "INSERT INTO store(key, type, value) VALUES('k" + std::to_string(i) + "', '" +
                                cases[i].type + "', " + cases[i].value + ");";
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) << sql;
    }
    sqlite3_close(db);
    ClearLog();
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    const auto lines = Lines();
    std::size_t expectedLines = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string key = std::string("k").append(std::to_string(i));  // not "k" + temporary: -Wrestrict
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        if (c.reads) {
            EXPECT_TRUE(Holds(s, {key, *c.reads}));
        } else {
            EXPECT_FALSE(s.HasKey(key));
        }
        if (c.line) {
            ++expectedLines;
            const std::string want = "store: '" + key + "' ";
            const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.rfind(want, 0) == 0 && l.find(c.line) != std::string::npos &&
                       l.find("read as absent") != std::string::npos;
            });
            EXPECT_TRUE(found) << want << c.line;
        }
    }
    EXPECT_EQ(expectedLines, lines.size());

    // Read as another type: the caller's fallback, one line until it is set again.
    ClearLog();
    s.SetString("Idioma", "2");
    EXPECT_EQ(7, s.GetInt("Idioma", 7));
    EXPECT_FALSE(s.FindInt("Idioma").has_value());
    EXPECT_EQ(0.5f, s.GetFloat("Idioma", 0.5f));
    ASSERT_EQ(1u, Lines().size());
    EXPECT_EQ("store: 'Idioma' holds text, not int: read as absent", Lines()[0]);
    s.SetFloat("Idioma", 1.0f);
    EXPECT_FALSE(s.FindString("Idioma").has_value());
    EXPECT_EQ(2u, Lines().size());
}

TEST_F(StoreTest, DefaultsAndDeletion) {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_FALSE(s.HasKey("none"));
    EXPECT_EQ(0, s.GetInt("none"));
    EXPECT_EQ(0.0f, s.GetFloat("none"));
    EXPECT_EQ("", s.GetString("none"));
    EXPECT_EQ(9, s.GetInt("none", 9));
    s.SetInt("k", 1);
    EXPECT_EQ("fallback", s.GetString("k", "fallback"));
    ASSERT_EQ(1u, Lines().size());  // the key is named
    ClearLog();
    s.DeleteKey("k");
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("k"));
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(s.Save());  // nothing changed: nothing to do
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.DeleteAll();
    EXPECT_TRUE(s.Save());
    s.Close();
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_FALSE(again.HasKey("a"));
    // A memory store by choice never complains.
    KeyValueStore memory;
    memory.SetInt("m", 1);
    EXPECT_TRUE(memory.Save());
    EXPECT_EQ(1, memory.GetInt("m"));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(StoreTest, CorruptFileIsKeptAsideAndAFreshStoreMade) {
    // A real store with enough rows to span many pages, then damaged inside.
    std::string damagedDb;
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(s.Save());
    }
    damagedDb = ReadFile(path);
    ASSERT_GT(damagedDb.size(), 40000u);
    for (std::size_t i = 8192; i < damagedDb.size(); i += 1) damagedDb[i] = static_cast<char>(i * 131 + 7);
    fs::remove(path);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"text", "this is not a database, just a note\n"},
        {"binary noise", std::string(4096, '\x5a')},
        {"damaged pages", damagedDb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : AsideFiles()) fs::remove(f);
        WriteFile(path, c.bytes);
        ClearLog();
        KeyValueStore s;
        EXPECT_TRUE(s.Open(path));
        ASSERT_EQ(1u, Lines().size());
        const auto aside = AsideFiles();
        ASSERT_EQ(1u, aside.size());
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(store\.db\.corrupt-\d{8}-\d{6}.*)")))
            << aside[0];
        EXPECT_EQ(c.bytes, ReadFile(aside[0]));  // kept as it was, never overwritten
        EXPECT_NE(std::string::npos, Lines()[0].find(aside[0].filename().string()));
        // The fresh store works and lasts.
        EXPECT_FALSE(s.HasKey("key1"));
        s.SetInt("after", 1);
        EXPECT_TRUE(s.Save());
        s.Close();
        KeyValueStore again;
        ASSERT_TRUE(again.Open(path));
        EXPECT_EQ(1, again.GetInt("after"));
        again.Close();
        fs::remove(path);
    }
}

// A damaged page used to cost the whole store; now every row that can still
// be read goes into the fresh one, and the log says how many were kept.
TEST_F(StoreTest, DamagedPagesKeepEveryRowThatCanBeRead) {
    const int total = 2000;
    auto key = [](int i) { return "key" + std::to_string(i); };
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        for (int i = 0; i < total; ++i) s.SetString(key(i), std::string(200, 'a' + i % 26));
        ASSERT_TRUE(s.Save());
    }
    // The table's leaf pages, in key (and so rowid) order.
    std::vector<int> leaves;
    int pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT pageno, pgsize FROM dbstat WHERE name = 'store' AND "
                                                    "pagetype = 'leaf' ORDER BY path;", -1, &st, nullptr));
        while (sqlite3_step(st) == SQLITE_ROW) {
            leaves.push_back(sqlite3_column_int(st, 0));
            pageSize = sqlite3_column_int(st, 1);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_GT(leaves.size(), 50u);
    const std::string intact = ReadFile(path);
    fs::remove(path);

    struct Case {
        const char* what;
        std::vector<int> zeroed;  // leaf pages, by their place in key order
    };
    const Case cases[] = {
        {"one page in the middle", {static_cast<int>(leaves.size()) / 2}},
        {"the first page and two neighbours further on", {0, 20, 21}},
        {"the last page", {static_cast<int>(leaves.size()) - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : AsideFiles()) fs::remove(f);
        std::string bytes = intact;
        for (int leaf : c.zeroed)
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(leaves[leaf] - 1) * pageSize, pageSize, '\0');
        WriteFile(path, bytes);
        ClearLog();
        int kept = 0;
        {
            KeyValueStore s;
            EXPECT_TRUE(s.Open(path));
            for (int i = 0; i < total; ++i) kept += s.HasKey(key(i));
        }
        const int perPage = total / static_cast<int>(leaves.size()) + 2;
        EXPECT_LT(kept, total);
        EXPECT_GE(kept, total - perPage * static_cast<int>(c.zeroed.size()));
        ASSERT_EQ(1u, Lines().size());
        EXPECT_NE(std::string::npos,
                  Lines()[0].find("with the " + std::to_string(kept) + " rows read from it; " +
                                  std::to_string(total - kept) + " lost"))
            << Lines()[0];
        ASSERT_EQ(1u, AsideFiles().size());
        EXPECT_TRUE(bytes == ReadFile(AsideFiles()[0])) << "the damaged file is kept as it was";
        // What was kept is on disk for the next run.
        KeyValueStore next;
        ASSERT_TRUE(next.Open(path));
        int again = 0;
        for (int i = 0; i < total; ++i) again += next.HasKey(key(i));
        EXPECT_EQ(kept, again);
        EXPECT_EQ(std::string(200, 'a' + 7 % 26), next.GetString(key(7), std::string(200, 'a' + 7 % 26)));
        next.Close();
        fs::remove(path);
    }
}

TEST_F(StoreTest, TwoCorruptFilesInOneSecondAreBothKept) {
    constexpr std::time_t noon = 1798027200;  // 2026-12-23 12:00:00 UTC, for both
    for (const char* bytes : {"first broken file", "second broken file"}) {
        WriteFile(path, bytes);
        KeyValueStore s;
        s.SetClock([] { return noon; });
        EXPECT_TRUE(s.Open(path));
    }
    EXPECT_EQ("first broken file", ReadFile(path + ".corrupt-20261223-120000"));
    EXPECT_EQ("second broken file", ReadFile(path + ".corrupt-20261223-120000-2"));
    EXPECT_EQ(2u, AsideFiles().size());
}

// A "store" that every write would fail on is set aside like a damaged file;
// it used to keep the game in memory at every start, never able to save.
TEST_F(StoreTest, WrongSchemaIsSetAsideAndAFreshStoreMade) {
    struct Case {
        const char* what;
        const char* sql;
        bool setAside;
    };
    const Case cases[] = {
        {"a column missing", "CREATE TABLE store(key TEXT PRIMARY KEY, value);", true},
        {"a view", "CREATE TABLE t(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); "
                   "CREATE VIEW store AS SELECT * FROM t;", true},
        {"no primary key", "CREATE TABLE store(key TEXT, type TEXT NOT NULL, value);", true},
        {"another primary key", "CREATE TABLE store(key TEXT, type TEXT NOT NULL, value, PRIMARY KEY(key, type));",
         true},
        {"a column more", "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value, extra NOT NULL);", true},
        {"a trigger", "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); "
                      "CREATE TRIGGER no BEFORE INSERT ON store BEGIN SELECT RAISE(ABORT, 'no'); END;", true},
        {"an index of its own", "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); "
                                "CREATE UNIQUE INDEX v ON store(value);", true},
        // The same columns, but writes of the game's values fail on them.
        {"a CHECK on a column", "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value CHECK(value < 0));",
         true},
        {"a CHECK on the table",
         "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value, CHECK(length(key) < 3));", true},
        {"STRICT typing", "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT) STRICT;", true},
        {"without rowid", "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value) WITHOUT ROWID;", true},
        {"ours, beside a table of someone else's",
         "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); CREATE TABLE other(x);", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : AsideFiles()) fs::remove(f);
        fs::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr));
        sqlite3_close(db);
        const std::string before = ReadFile(path);
        ClearLog();
        {
            KeyValueStore s;
            EXPECT_TRUE(s.Open(path));
            s.SetInt("Idioma", 2);
            EXPECT_TRUE(s.Save());
        }
        const auto aside = AsideFiles();
        if (c.setAside) {
            ASSERT_EQ(1u, aside.size());
            EXPECT_TRUE(before == ReadFile(aside[0])) << "kept as it was";
            ASSERT_FALSE(Lines().empty());
            EXPECT_NE(std::string::npos, Lines()[0].find("wrong schema")) << Lines()[0];
            EXPECT_NE(std::string::npos, Lines()[0].find(aside[0].filename().string())) << Lines()[0];
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_TRUE(Lines().empty());
        }
        KeyValueStore again;
        ASSERT_TRUE(again.Open(path));
        EXPECT_EQ(2, again.GetInt("Idioma"));
    }
}

// A failing disk fails every save; the log gets the first failure only,
// not one line per save.
TEST_F(StoreTest, UnwritablePlaceGoesOnInMemoryAndLogsTheFirstFailedWrite) {
    // A path whose folder is a regular file cannot be created, root or not.
    WriteFile(dir + "/file", "x");
    KeyValueStore s;
    EXPECT_FALSE(s.Open(dir + "/file/store.db"));
    EXPECT_EQ(1u, Lines().size());
    EXPECT_FALSE(s.persistent());
    s.SetInt("Idioma", 2);
    s.SetString("pij", "{}");
    ClearLog();
    for (int i = 0; i < 50; ++i) {
        s.SetInt("Idioma", 3 + i);
        EXPECT_FALSE(s.Save());
    }
    ASSERT_EQ(1u, Lines().size());
    EXPECT_EQ("store: write to disk failed (no store file), values kept in memory", Lines()[0]);
    EXPECT_EQ(52, s.GetInt("Idioma"));
    EXPECT_EQ("{}", s.GetString("pij"));
}

TEST_F(StoreTest, ReadOnlyFolderKeepsWhatIsStoredAndGoesOnInMemory) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("Idioma", 4);
        s.SetString("pij", "{\"recorde\":9}");
        ASSERT_TRUE(s.Save());
    }
    ASSERT_EQ(0, ::chmod(dir.c_str(), 0555));
    const std::string before = ReadFile(path);
    const int status = InChild([&]() -> int {
        // Permission bits do not stop root: become nobody first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 90;
        Log::BeginCapture();
        KeyValueStore s;
        s.Open(path);
        if (Log::Captured().size() != 1) return 1;
        if (s.GetInt("Idioma") != 4 || s.GetString("pij") != "{\"recorde\":9}") return 2;
        s.SetInt("Idioma", 1);
        if (s.Save()) return 3;
        if (s.Save()) return 4;
        if (Log::Captured().size() != 2) return 5;  // the open and the first failed write
        if (s.GetInt("Idioma") != 1) return 6;
        return 0;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ(before, ReadFile(path));
}

TEST_F(StoreTest, FullDiskFailsTheWriteKeepsMemoryAndTheFileWhole) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetString("pij", "old");
        ASSERT_TRUE(s.Save());
    }
    const int status = InChild([&]() -> int {
        KeyValueStore s;
        if (!s.Open(path)) return 1;
        // Files may not grow past 64 KiB from now on: a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        getrlimit(RLIMIT_FSIZE, &lim);
        const rlim_t hard = lim.rlim_max;
        lim.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 2;
        Log::BeginCapture();
        s.SetString("pij", std::string(1 << 20, 'n'));
        s.SetInt("Idioma", 2);
        for (int i = 0; i < 3; ++i)
            if (s.Save()) return 3;
        if (Log::Captured().size() != 1) return 4;
        if (s.GetString("pij").size() != (1u << 20) || s.GetInt("Idioma") != 2) return 5;
        // Room again: the next write to disk takes what failed before, and says so.
        lim.rlim_cur = hard;
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 6;
        if (!s.Save()) return 7;
        const auto lines = Log::Captured();
        if (lines.size() != 2 || lines[1] != "store: write to disk works again after 3 failed writes") return 8;
        if (!s.Save() || Log::Captured().size() != 2) return 9;
        return 0;
    });
    ASSERT_EQ(0, status);
    KeyValueStore after;
    ASSERT_TRUE(after.Open(path));
    EXPECT_EQ(std::size_t{1} << 20, after.GetString("pij").size());
    EXPECT_EQ(2, after.GetInt("Idioma"));
}

TEST_F(StoreTest, NoWriteLostWhenKilledRightAfterWriteToDisk) {
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const int status = InChild([&]() -> int {
            KeyValueStore s;
            if (!s.Open(path)) return 1;
            s.SetInt("round", round);
            s.SetFloat("f", 0.5f * static_cast<float>(round));
            s.SetString("pij", "{\"round\":" + std::to_string(round) + "}");
            if (!s.Save()) return 2;
            kill(getpid(), SIGKILL);
            return 3;
        });
        ASSERT_EQ(100 + SIGKILL, status);
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_EQ(round, s.GetInt("round"));
        EXPECT_EQ(0.5f * static_cast<float>(round), s.GetFloat("f"));
        EXPECT_EQ("{\"round\":" + std::to_string(round) + "}", s.GetString("pij"));
    }
}

TEST(StoreThroughTheEngine, WrittenAtShutdownAndReadByTheNextRun) {
    std::string dataDir;
    {
        testing_support::HeadlessDriver first;
        dataDir = first.dataDir();
        platform::Store::SetInt("Idioma", 2);
        platform::Store::SetString("pij", "{}");
        EXPECT_TRUE(platform::Store::Save());
        platform::Store::SetFloat("ajusteTela", 1.25f);  // written by the normal quit
        first.Shutdown();
        testing_support::HeadlessDriver second({.dataDir = dataDir});
        EXPECT_EQ(2, platform::Store::GetInt("Idioma"));
        EXPECT_EQ("{}", platform::Store::GetString("pij"));
        EXPECT_EQ(1.25f, platform::Store::GetFloat("ajusteTela"));
        EXPECT_TRUE(platform::Store::HasKey("pij"));
        platform::Store::DeleteKey("pij");
        EXPECT_FALSE(platform::Store::HasKey("pij"));
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

TEST(StoreThroughTheEngine, CorruptStoreAtStartUpIsLogged) {
    std::string tmpl = (fs::temp_directory_path() / "zalvora-store-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
    {
        std::ofstream(tmpl + "/store.db") << "garbage";
        testing_support::HeadlessDriver d({.dataDir = tmpl});
        EXPECT_TRUE(d.LogContains(".corrupt-"));
        EXPECT_EQ(1u, d.LogLines().size());
        platform::Store::SetInt("Idioma", 1);
        EXPECT_TRUE(platform::Store::Save());
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

// Two runs on one file used to each write their own copy from memory, the
// last one winning. The second store is now refused before it reads or
// writes anything, in this process or in another, until the first closes
// or its process dies.
TEST_F(StoreTest, OneWriterPerFileTheSecondIsRefusedAndWritesNothing) {
    KeyValueStore first;
    ASSERT_TRUE(first.Open(path));
    first.SetString("placares", "six goals");
    ASSERT_TRUE(first.Save());
    ClearLog();
    {
        KeyValueStore second;
        EXPECT_FALSE(second.Open(path));
        EXPECT_TRUE(second.lockedOut());
        EXPECT_FALSE(second.HasKey("placares")) << "nothing read";
        second.SetString("placares", "no goals");
        EXPECT_FALSE(second.Save());
        EXPECT_FALSE(second.Save());
        const auto lines = Lines();
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ("store: '" + path + "' is in use by another run of the game (process " + std::to_string(getpid()) +
                      "): not opened; nothing is read from it or written to it",
                  lines[0]);
        EXPECT_EQ("store: write to disk failed (the store is in use by another run of the game), values kept in memory",
                  lines[1]);
    }
    // Another process is refused the same way.
    EXPECT_EQ(0, InChild([&]() -> int {
                  KeyValueStore s;
                  if (s.Open(path)) return 1;
                  return s.lockedOut() ? 0 : 2;
              }));
    first.SetString("placares", "seven goals");
    ASSERT_TRUE(first.Save());
    first.Close();
    // Closed: the next one opens it and finds the first one's values.
    const int killed = InChild([&]() -> int {
        KeyValueStore s;
        if (!s.Open(path) || s.GetString("placares") != "seven goals") return 1;
        s.SetString("placares", "eight goals");
        if (!s.Save()) return 2;
        kill(getpid(), SIGKILL);  // the lock goes with the process, however it ends
        return 3;
    });
    ASSERT_EQ(100 + SIGKILL, killed);
    KeyValueStore after;
    ASSERT_TRUE(after.Open(path));
    EXPECT_FALSE(after.lockedOut());
    EXPECT_EQ("eight goals", after.GetString("placares"));
}

// A copy cut short used to lose every row ("no row could be read from it"):
// SQLite refuses a file shorter than its header says, but the pages that
// are there still read.
TEST_F(StoreTest, AStoreCutShortKeepsTheRowsOfThePagesLeft) {
    const int total = 211;
    auto key = [](int i) { return "key" + std::to_string(i); };
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        for (int i = 0; i < total; ++i) s.SetString(key(i), std::string(150, 'a' + i % 26));
        ASSERT_TRUE(s.Save());
    }
    const std::string intact = ReadFile(path);
    const std::size_t page = 4096;
    ASSERT_EQ(0u, intact.size() % page);
    ASSERT_GE(intact.size() / page, 10u);
    struct Case {
        const char* what;
        std::size_t pagesLeft;
    };
    const Case cases[] = {
        {"one page less", intact.size() / page - 1},
        {"half of it", intact.size() / page / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : AsideFiles()) fs::remove(f);
        fs::remove(path);
        const std::string cut = intact.substr(0, c.pagesLeft * page);
        WriteFile(path, cut);
        ClearLog();
        int kept = 0;
        {
            KeyValueStore s;
            EXPECT_TRUE(s.Open(path));
            for (int i = 0; i < total; ++i) kept += s.HasKey(key(i));
            EXPECT_EQ(std::string(150, 'a' + 1), s.GetString(key(1))) << "the first rows are in the first pages";
        }
        // Some rows per page: at least the share of the pages left, less the
        // first (the schema) and one more for the index.
        const int floor = static_cast<int>(total * (c.pagesLeft - 2) / (intact.size() / page)) / 2;
        EXPECT_GE(kept, floor);
        ASSERT_EQ(1u, Lines().size());
        EXPECT_NE(std::string::npos, Lines()[0].find("with the " + std::to_string(kept) + " rows read from it; "))
            << Lines()[0];
        ASSERT_EQ(1u, AsideFiles().size());
        EXPECT_TRUE(cut == ReadFile(AsideFiles()[0])) << "the cut file is kept as it was";
        KeyValueStore next;
        ASSERT_TRUE(next.Open(path));
        int again = 0;
        for (int i = 0; i < total; ++i) again += next.HasKey(key(i));
        EXPECT_EQ(kept, again) << "what was read is on disk";
    }
}

// The file used to be given up for the whole run when it could not be
// opened at start; now a save tries it again, at most once a second on the
// clock it is given, and writes everything kept in memory meanwhile.
TEST_F(StoreTest, AFileThatCouldNotBeOpenedIsTriedAgainAtSavesAtMostOnceASecond) {
    const std::string folder = dir + "/data";
    WriteFile(folder, "a file where the folder should be: nothing can be made in it");
    double now = 100.0;
    KeyValueStore s;
    s.SetRetryClock([&now] { return now; });
    EXPECT_FALSE(s.Open(folder + "/store.db"));
    s.SetString("placares", "first result");
    s.SetInt("Idioma", 2);
    ClearLog();
    EXPECT_FALSE(s.Save());
    fs::remove(folder);
    fs::create_directory(folder);  // room again
    now = 100.5;
    s.SetString("pij", "best 6");
    s.DeleteKey("Idioma");
    EXPECT_FALSE(s.Save()) << "tried again within the second";
    now = 101.0;
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(s.persistent());
    EXPECT_TRUE(s.Save());
    const auto lines = Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("store: write to disk failed (no store file), values kept in memory", lines[0]);
    EXPECT_EQ("store: write to disk works again after 2 failed writes", lines[1]);
    s.Close();
    KeyValueStore next;
    ASSERT_TRUE(next.Open(folder + "/store.db"));
    EXPECT_EQ("first result", next.GetString("placares"));
    EXPECT_EQ("best 6", next.GetString("pij"));
    EXPECT_FALSE(next.HasKey("Idioma"));
}

// A file that could not be read at start holds rows this run never saw:
// once it opens, they stay, under what the run changed.
TEST_F(StoreTest, AFileUnreadableAtStartKeepsItsRowsWhenItOpensAgain) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetString("placares", "stored before");
        s.SetString("pij", "old best");
        ASSERT_TRUE(s.Save());
    }
    ASSERT_EQ(0, ::chmod(path.c_str(), 0));
    if (geteuid() == 0) {
        // The child runs as nobody, who must own the file to mend it.
        ASSERT_EQ(0, ::chown(path.c_str(), 65534, 65534));
        ASSERT_EQ(0, ::chmod(dir.c_str(), 0777));
    }
    const int status = InChild([&]() -> int {
        // Permission bits do not stop root: become nobody first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 90;
        double now = 0;
        Log::BeginCapture();
        KeyValueStore s;
        s.SetRetryClock([&now] { return now; });
        if (s.Open(path)) return 1;
        if (s.HasKey("placares")) return 2;
        s.SetString("pij", "new best");
        if (s.Save()) return 3;
        if (::chmod(path.c_str(), 0644) != 0) return 4;  // the owner mends it
        now = 1;
        if (!s.Save()) return 5;
        if (s.GetString("placares") != "stored before" || s.GetString("pij") != "new best") return 6;
        const auto lines = Log::Captured();
        if (lines.size() != 3 || lines[2] != "store: write to disk works again after 1 failed write") return 7;
        return 0;
    });
    ASSERT_EQ(0, status);
    ::chmod(path.c_str(), 0644);
    KeyValueStore after;
    ASSERT_TRUE(after.Open(path));
    EXPECT_EQ("stored before", after.GetString("placares"));
    EXPECT_EQ("new best", after.GetString("pij"));
}

// SQLite waits for ever reading a FIFO named like the store; anything but a
// regular file (or nothing) at the store's paths is refused before it is
// opened, with one line saying what stands there, and left as it is.
TEST_F(StoreTest, AnythingButARegularFileIsRefusedBeforeItIsOpened) {
    struct Case {
        const char* what;
        const char* suffix;  // where it stands, after the store's path
        bool fifo;           // else a directory
        const char* kind;
    };
    const Case cases[] = {
        {"a FIFO as the store", "", true, "a FIFO"},
        {"a FIFO as its journal", "-wal", true, "a FIFO"},
        {"a directory as the store", "", false, "a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string at = path + c.suffix;
        ASSERT_EQ(0, c.fifo ? ::mkfifo(at.c_str(), 0644) : ::mkdir(at.c_str(), 0755));
        const int status = InChild([&]() -> int {
            alarm(60);  // a bound on the child, should the open wait after all
            Log::BeginCapture();
            KeyValueStore s;
            if (s.Open(path)) return 1;
            const auto lines = Log::Captured();
            if (lines.size() != 1) return 2;
            const std::string want = "store: cannot open '" + path + "' ('" + at + "' is " + c.kind +
                                     ", not a regular file), keeping values in memory only";
            if (lines[0] != want) return 3;
            s.SetInt("Idioma", 1);
            if (s.Save() || s.GetInt("Idioma") != 1) return 4;
            return 0;
        });
        EXPECT_EQ(0, status);
        struct stat st {};
        ASSERT_EQ(0, ::stat(at.c_str(), &st));
        EXPECT_TRUE(c.fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode)) << "left as it was";
        EXPECT_TRUE(AsideFiles().empty());
        fs::remove_all(at);
        fs::remove(path);
    }
}

TEST(StoreThroughTheEngine, AnEngineOnAFolderInUseIsRefusedAndWritesNothing) {
    testing_support::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string dataDir = folder.path().string();
    KeyValueStore running;
    ASSERT_TRUE(running.Open(dataDir + "/store.db"));
    running.SetString("pij", "six goals, BRONZE");
    ASSERT_TRUE(running.Save());
    {
        testing_support::HeadlessDriver second({.dataDir = dataDir});
        EXPECT_TRUE(second.engine().store().lockedOut());
        EXPECT_TRUE(second.LogContains("is in use by another run of the game"));
        EXPECT_FALSE(platform::Store::HasKey("pij"));
        platform::Store::SetString("pij", "no goals");
        EXPECT_FALSE(platform::Store::Save());
        second.Shutdown();
    }
    // The folder's log is the running one's: the refused engine says why
    // on standard error only.
    EXPECT_FALSE(fs::exists(dataDir + "/zalvora.log"));
    running.Close();
    KeyValueStore after;
    ASSERT_TRUE(after.Open(dataDir + "/store.db"));
    EXPECT_EQ("six goals, BRONZE", after.GetString("pij"));
}

// The engine paces the store's attempts on its own clock: frames, not the
// wall clock, decide when the file is tried again.
TEST(StoreThroughTheEngine, AStoreThatCouldNotOpenIsTriedAgainAfterASecondOfFrames) {
    testing_support::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string dataDir = folder.path().string();
    fs::create_directory(dataDir + "/store.db");  // in the way at start
    testing_support::HeadlessDriver d({.dataDir = dataDir});
    EXPECT_FALSE(d.engine().store().persistent());
    EXPECT_TRUE(d.LogContains("is a directory, not a regular file"));
    // Said while the store was opened, before the log file was: it is in
    // the file too.
    std::ifstream logFile(dataDir + "/zalvora.log");
    const std::string logged((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("is a directory, not a regular file"), std::string::npos) << logged;
    fs::remove(dataDir + "/store.db");
    platform::Store::SetInt("Idioma", 3);
    d.Step(30);
    EXPECT_FALSE(platform::Store::Save()) << "half a second: not tried yet";
    d.Step(31);
    EXPECT_TRUE(platform::Store::Save());
    EXPECT_TRUE(d.engine().store().persistent());
    d.Shutdown();
    KeyValueStore after;
    ASSERT_TRUE(after.Open(dataDir + "/store.db"));
    EXPECT_EQ(3, after.GetInt("Idioma"));
}
