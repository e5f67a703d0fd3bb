// One "write to disk" of 3 changed keys, beside a bare SQLite transaction
// of the same rows on a file of its own in the same folder (aim: within
// 1.5x). Both use WAL with synchronous FULL.
// Reading a stored text of n unknown members: the cost must grow as n
// (the ordered type, beside it, grows as n²).
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Json.h"
#include "platform/store/KeyValueStore.h"

namespace {

std::string TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zalvora-bench-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// Values the size of the real ones: the player record, the leaderboard, the language.
std::string Record(int i) {
    return R"({"recorde":)" + std::to_string(i % 50) +
           R"(,"trofeu":2,"som":true,"musica":true,"vibrar":false,"fps60":true,"gamepad":false,"pad":")" +
           std::string(120, 'x') + "\"}";
}
std::string Board(int i) {
    std::string s = "[";
    for (int k = 0; k < 10; ++k)
        s += R"({"nome":"Jogador )" + std::to_string(k) + R"(","gols":)" + std::to_string((i + k) % 30) +
             R"(,"data":"2026-12-23"},)";
    s.back() = ']';
    return s;
}

void BM_StoreWriteToDisk3Keys(benchmark::State& state) {
    platform::Log::SetStderr(false);
    const std::string dir = TempDir();
    platform::KeyValueStore store;
    if (!store.Open(dir + "/store.db")) state.SkipWithError("store did not open");
    int i = 0;
    for (auto _ : state) {
        ++i;
        store.SetString("pij", Record(i));
        store.SetString("placares", Board(i));
        store.SetInt("Idioma", i % 5);
        if (!store.Save()) state.SkipWithError("write failed");
    }
    store.Close();
    std::filesystem::remove_all(dir);
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void BM_BareSqliteTransaction3Rows(benchmark::State& state) {
    const std::string dir = TempDir();
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir + "/bare.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Exec(db, "PRAGMA journal_mode=WAL;");
    Exec(db, "PRAGMA synchronous=FULL;");
    Exec(db, "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);");
    sqlite3_stmt* up = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO store(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
                       "type = excluded.type, value = excluded.value;",
                       -1, &up, nullptr);
    auto text = [&](const char* key, const std::string& v) {
        sqlite3_reset(up);
        sqlite3_bind_text(up, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(up, 2, "text", -1, SQLITE_STATIC);
        sqlite3_bind_text(up, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return sqlite3_step(up) == SQLITE_DONE;
    };
    int i = 0;
    for (auto _ : state) {
        ++i;
        const std::string rec = Record(i), board = Board(i);
        bool ok = Exec(db, "BEGIN IMMEDIATE;") && text("pij", rec) && text("placares", board);
        sqlite3_reset(up);
        sqlite3_bind_text(up, 1, "Idioma", -1, SQLITE_STATIC);
        sqlite3_bind_text(up, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(up, 3, i % 5);
        ok = ok && sqlite3_step(up) == SQLITE_DONE;
        sqlite3_reset(up);
        ok = ok && Exec(db, "COMMIT;");
        if (!ok) state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_finalize(up);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}

// A "pij" with n unknown members beside the two it needs (about 10 bytes a member).
std::string WideRecord(std::int64_t n) {
    std::string s = R"({"op":{},"p":{"g":"3","t":""})";
    for (std::int64_t i = 0; i < n; ++i) s += ",\"m" + std::to_string(i) + "\":1";
    return s + "}";
}

void BM_JsonReadManyMembers(benchmark::State& state) {
    const std::string text = WideRecord(state.range(0));
    for (auto _ : state) {
        auto j = platform::JsonParse(text);
        if (!j) state.SkipWithError("not read");
        benchmark::DoNotOptimize(j);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_OrderedJsonManyMembers(benchmark::State& state) {
    const std::string text = WideRecord(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(platform::Json::parse(text));
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_JsonReadManyMembers)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OrderedJsonManyMembers)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond)->Complexity();

// Repeated, so that the spread of the disk's timing shows.
BENCHMARK(BM_BareSqliteTransaction3Rows)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_StoreWriteToDisk3Keys)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);

BENCHMARK_MAIN();
