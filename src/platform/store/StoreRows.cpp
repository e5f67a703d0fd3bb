#include "platform/store/StoreRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

namespace platform::store_rows {

namespace {

std::string Text(sqlite3_stmt* st, int col) {
    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return v ? std::string(v, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Owns a statement; none when it does not prepare.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) st = nullptr;
    }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return st != nullptr; }
};

using RowId = std::int64_t;
constexpr RowId kMinRowId = std::numeric_limits<RowId>::min();
constexpr RowId kMaxRowId = std::numeric_limits<RowId>::max();

RowId Add(RowId a, RowId b) { return a > kMaxRowId - b ? kMaxRowId : a + b; }

// Rows in rowid order from just past `from`, until the end or the first
// error; the last rowid read goes to `last`. True when it reached the end.
bool ScanUp(Statement& up, RowId from, RowId& last, std::size_t& read, Rows& rows) {
    sqlite3_reset(up.st);
    sqlite3_bind_int64(up.st, 1, from);
    int rc;
    while ((rc = sqlite3_step(up.st)) == SQLITE_ROW) {
        last = sqlite3_column_int64(up.st, 0);
        Take(up.st, 1, rows);
        ++read;
    }
    return rc == SQLITE_DONE;
}

// Rows below `below` and above `floor`, highest first, until the first error.
void ScanDown(Statement& down, RowId below, RowId floor, Rows& rows) {
    sqlite3_reset(down.st);
    sqlite3_bind_int64(down.st, 1, below);
    sqlite3_bind_int64(down.st, 2, floor);
    while (sqlite3_step(down.st) == SQLITE_ROW) Take(down.st, 1, rows);
}

// The keys the primary key's index still lists, read from both ends.
std::set<std::string> IndexedKeys(sqlite3* db, bool& complete) {
    std::set<std::string> keys;
    complete = false;
    for (const char* sql : {"SELECT key FROM store INDEXED BY sqlite_autoindex_store_1 ORDER BY key;",
                            "SELECT key FROM store INDEXED BY sqlite_autoindex_store_1 ORDER BY key DESC;"}) {
        Statement q(db, sql);
        if (!q) return keys;
        int rc;
        while ((rc = sqlite3_step(q.st)) == SQLITE_ROW) keys.insert(Text(q.st, 0));
        if (rc == SQLITE_DONE) {
            complete = true;
            return keys;
        }
    }
    return keys;
}

}  // namespace

void Take(sqlite3_stmt* st, int first, Rows& into, std::vector<std::string>* refused) {
    if (sqlite3_column_type(st, first) == SQLITE_NULL) return;  // no key: nothing anyone could ask for
    const std::string key = Text(st, first);
    const std::string type = Text(st, first + 1);
    const int v = first + 2;
    const int storage = sqlite3_column_type(st, v);
    auto refuse = [&](const std::string& what) {
        if (refused) refused->push_back("store: '" + key + "' " + what + ": read as absent");
    };
    static const char* const kStorage[] = {"", "an integer", "a real number", "text", "a blob", "null"};
    const char* held = storage >= 1 && storage <= 5 ? kStorage[storage] : "something else";
    if (type == "int") {
        if (storage != SQLITE_INTEGER) return refuse(std::string("is an int holding ") + held);
        const std::int64_t i = sqlite3_column_int64(st, v);
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return refuse("holds int " + std::to_string(i) + ", beyond 32 bits");
        into[key] = static_cast<std::int32_t>(i);
    } else if (type == "float") {
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
            return refuse(std::string("is a float holding ") + held);
        const double d = sqlite3_column_double(st, v);
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return refuse("holds float " + std::to_string(d) + ", beyond a float");
        into[key] = static_cast<float>(d);
    } else if (type == "text") {
        if (storage != SQLITE_TEXT) return refuse(std::string("is a text holding ") + held);
        into[key] = Text(st, v);
    } else {
        refuse("has the unknown type '" + type + "'");
    }
}

Salvage SalvageRows(const std::string& path) {
    // Reading a WAL database makes its -wal and -shm files; the ones that
    // were not there before go again, so the file is set aside as it was.
    struct Leftovers {
        std::vector<std::string> made;
        explicit Leftovers(const std::string& p) {
            std::error_code ec;
            for (const char* suffix : {"-wal", "-shm"})
                if (!std::filesystem::exists(p + suffix, ec)) made.push_back(p + suffix);
        }
        ~Leftovers() {
            std::error_code ec;
            for (const auto& f : made) std::filesystem::remove(f, ec);
        }
    } leftovers(path);
    Salvage out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return out;
    }
    // A file cut short (shorter than its header's page count) is refused
    // whole unless the schema is "writable"; then SQLite reads the pages
    // that are there. Nothing is written: the connection is read-only.
    sqlite3_exec(db, "PRAGMA writable_schema=ON;", nullptr, nullptr, nullptr);
    {
        Statement up(db, "SELECT rowid, key, type, value FROM store WHERE rowid > ?1 ORDER BY rowid;");
        Statement down(db,
                       "SELECT rowid, key, type, value FROM store WHERE rowid < ?1 AND rowid > ?2 "
                       "ORDER BY rowid DESC;");
        if (up && down) {
            out.readable = true;
            // Forward from the start; past a damaged stretch, seek further
            // ahead in growing steps until a seek lands beyond it, then read
            // back down to the stretch for the rows the step jumped over.
            RowId last = kMinRowId;
            RowId step = 1;
            std::size_t read = 0;
            for (int seeks = 0; seeks < 4096; ++seeks) {
                const std::size_t before = read;
                const RowId lastGood = last;
                // (The table's rowids are positive: the seeks count from 0.)
                const RowId from = seeks == 0 ? kMinRowId : Add(std::max<RowId>(last, 0), step);
                if (from == kMaxRowId) break;
                const bool done = ScanUp(up, from, last, read, out.rows);
                if (read > before && step > 1) ScanDown(down, Add(from, 1), lastGood, out.rows);
                if (done) break;
                // The next seek starts past the row that failed (at least one further).
                step = read > before ? 1 : (step > kMaxRowId / 2 ? kMaxRowId : step * 2);
            }
        } else {
            // Not a rowid table (a view of the right columns, say): as far as it reads.
            Statement all(db, "SELECT key, type, value FROM store;");
            if (all) {
                out.readable = true;
                while (sqlite3_step(all.st) == SQLITE_ROW) Take(all.st, 0, out.rows);
            }
        }
    }
    if (out.readable) {
        bool complete = false;
        for (const auto& k : IndexedKeys(db, complete)) out.lost += out.rows.count(k) == 0;
        out.lostExact = complete;
    }
    sqlite3_close_v2(db);
    return out;
}

}  // namespace platform::store_rows
