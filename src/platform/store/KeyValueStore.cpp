#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/StoreRows.h"

namespace platform {

std::string KeyValueStore::Timestamp() const {
    const std::time_t t = clock_();
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

namespace {

int g_lastCode = SQLITE_OK;  // primary result code of the last failure

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    g_lastCode = sqlite3_errcode(db) & 0xff;
    sqlite3_free(msg);
    return false;
}

bool IsDamaged(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// A file path as the path part of a file: URI.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%') out += "%25";
        else if (c == '?') out += "%3f";
        else if (c == '#') out += "%23";
        else out += c;
    }
    return out;
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

void KeyValueStore::Close() {
    std::lock_guard lock(mutex_);
    if (upsert_) sqlite3_finalize(upsert_);
    if (remove_) sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::OpenFile(const std::string& path, std::string& error) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        g_lastCode = db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_NOMEM;
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    bool absent = false;
    // The schema first: setting the journal mode writes to the file, which
    // must be set aside as it was.
    if (!SchemaIsOurs(error, absent) || !Exec(db_, "PRAGMA journal_mode=WAL;", error) ||
        !Exec(db_, "PRAGMA synchronous=FULL;", error) ||
        (absent && !Exec(db_, "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);", error))) {
        Close();
        return false;
    }
    if (sqlite3_prepare_v2(db_, "INSERT INTO store(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM store WHERE key = ?1;", -1, &remove_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        Close();
        return false;
    }
    return true;
}

// A "store" made by something else (a view, a table lacking a column or
// with more, another key, a trigger) fails every write; it is set aside like
// a damaged file rather than leaving the game unable to save for good.
bool KeyValueStore::SchemaIsOurs(std::string& error, bool& absent) {
    absent = false;
    auto wrong = [&](const std::string& what) {
        error = "wrong schema: " + what;
        g_lastCode = SQLITE_CORRUPT;
        return false;
    };
    sqlite3_stmt* st = nullptr;
    auto query = [&](const char* sql) {
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK) return true;
        error = sqlite3_errmsg(db_);
        g_lastCode = sqlite3_errcode(db_) & 0xff;
        return false;
    };
    // Exactly the table and the index of its primary key, or nothing yet.
    if (!query("SELECT type || ' ' || name FROM sqlite_master "
               "WHERE name = 'store' COLLATE NOCASE OR tbl_name = 'store' COLLATE NOCASE;"))
        return false;
    auto failed = [&] {
        error = sqlite3_errmsg(db_);
        g_lastCode = sqlite3_errcode(db_) & 0xff;
        sqlite3_finalize(st);
        return false;
    };
    int ours = 0, others = 0, rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string what = t ? t : "";
        (what == "table store" || what == "index sqlite_autoindex_store_1" ? ours : others)++;
    }
    if (rc != SQLITE_DONE) return failed();
    sqlite3_finalize(st);
    if (ours == 0 && others == 0) {
        absent = true;
        return true;
    }
    if (ours != 2 || others != 0) return wrong("\"store\" is not the plain table of our own");

    if (!query("SELECT name, pk FROM pragma_table_info('store');")) return false;
    std::string columns;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string name = n ? n : "";
        columns += (columns.empty() ? "" : ",") + name;
        if (name == "key") keyIsPrimary = sqlite3_column_int(st, 1) == 1;
        else if (sqlite3_column_int(st, 1) != 0) keyIsPrimary = false;
    }
    if (rc != SQLITE_DONE) return failed();
    sqlite3_finalize(st);
    if (columns != "key,type,value" || !keyIsPrimary)
        return wrong("columns (" + columns + ") instead of (key,type,value) keyed by key");
    return true;
}

bool KeyValueStore::LoadAll(std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM store;", -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        g_lastCode = sqlite3_errcode(db_) & 0xff;
        return false;
    }
    store_rows::Rows loaded;
    int rc;
    std::vector<std::string> refused;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) store_rows::Take(st, 0, loaded, &refused);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        g_lastCode = sqlite3_errcode(db_) & 0xff;
        return false;
    }
    values_ = std::move(loaded);
    for (const auto& line : refused) Log::Write(line);
    return true;
}

bool KeyValueStore::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
    dirty_.clear();
    values_.clear();
    warned_.clear();
    std::string error;
    g_lastCode = SQLITE_OK;
    if (OpenFile(path, error) && LoadAll(error)) return true;
    Close();

    std::error_code ec;
    if (!IsDamaged(g_lastCode)) {
        // Readable but not writable (read-only folder or file): keep what is
        // stored, go on in memory. A WAL database cannot be read in a folder
        // where its shared-memory file cannot be made; read the main file as
        // immutable then (it holds everything up to the last checkpoint).
        const std::string uris[] = {"file:" + UriPath(path), "file:" + UriPath(path) + "?immutable=1"};
        for (const std::string& uri : uris) {
            if (!std::filesystem::exists(path, ec)) break;
            sqlite3* ro = nullptr;
            const bool opened =
                sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
            db_ = opened ? ro : nullptr;
            std::string ignore;
            const bool loaded = opened && LoadAll(ignore);
            if (ro) sqlite3_close_v2(ro);
            db_ = nullptr;
            if (loaded) {
                Log::Write("store: cannot write '" + path + "' (" + error + "), keeping changes in memory only");
                return false;
            }
        }
    }

    // Not a database, or a damaged one: keep it aside, never delete it.
    store_rows::Salvage salvage;
    if (IsDamaged(g_lastCode) && std::filesystem::exists(path, ec)) {
        // What can still be read goes into the fresh store.
        salvage = store_rows::SalvageRows(path);
        // Never over an earlier one (two in the same second): that would lose it.
        std::string aside = path + ".corrupt-" + Timestamp();
        for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::exists(aside + "-wal", ec); ++n)
            aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
        std::filesystem::rename(path, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignore;
            if (std::filesystem::exists(path + suffix, ignore))
                std::filesystem::rename(path + suffix, aside + suffix, ignore);
        }
        if (!ec) {
            std::string kept = "; no row could be read from it";
            if (salvage.readable)
                kept = " with the " + std::to_string(salvage.rows.size()) + " rows read from it; " +
                       (salvage.lostExact ? "" : "at least ") + std::to_string(salvage.lost) + " lost";
            Log::Write("store: '" + path + "' unreadable (" + error + "), kept as '" + aside +
                       "', starting a fresh store" + kept);
            std::string error2;
            if (OpenFile(path, error2) && LoadAll(error2)) {
                for (auto& [key, value] : salvage.rows) Set(key, std::move(value));
                Save();  // a failure is logged; the rows stay in memory and go with the next write
                return true;
            }
            error = error2;
        }
    }
    Close();
    values_ = std::move(salvage.rows);  // what could be read of a damaged file, for this run at least
    Log::Write("store: cannot open '" + path + "' (" + error + "), keeping values in memory only");
    return false;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

namespace {
const char* TypeName(const KeyValueStore::Value& v) {
    return std::holds_alternative<std::int32_t>(v) ? "int" : std::holds_alternative<float>(v) ? "float" : "text";
}
}  // namespace

// A key of another type reads as absent, with one line the first time, so
// the caller's fallback (the documented default) applies rather than a 0.
template <typename T>
const T* KeyValueStore::Find(const std::string& key, const char* wanted) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* v = std::get_if<T>(&it->second)) return v;
    if (warned_.insert(key).second)
        Log::Write("store: '" + key + "' holds " + TypeName(it->second) + ", not " + wanted + ": read as absent");
    return nullptr;
}

std::optional<std::int32_t> KeyValueStore::FindInt(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto* v = Find<std::int32_t>(key, "int");
    return v ? std::optional<std::int32_t>(*v) : std::nullopt;
}
std::optional<float> KeyValueStore::FindFloat(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto* v = Find<float>(key, "float");
    return v ? std::optional<float>(*v) : std::nullopt;
}
std::optional<std::string> KeyValueStore::FindString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto* v = Find<std::string>(key, "text");
    return v ? std::optional<std::string>(*v) : std::nullopt;
}
std::int32_t KeyValueStore::GetInt(const std::string& key, std::int32_t fallback) const {
    return FindInt(key).value_or(fallback);
}
float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
    return FindFloat(key).value_or(fallback);
}
std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    const auto* v = Find<std::string>(key, "text");
    return v ? *v : fallback;
}

void KeyValueStore::Set(const std::string& key, Value v) {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(v);
    warned_.erase(key);
    dirty_.insert(key);
}
void KeyValueStore::SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void KeyValueStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    warned_.erase(key);
    if (values_.erase(key)) dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    for (const auto& [k, v] : values_) dirty_.insert(k);
    values_.clear();
}

// A failing disk fails every save: the first failure is logged, the rest
// are counted until a write works again.
bool KeyValueStore::WriteFailed(const std::string& error) {
    if (failedWrites_++ == 0) Log::Write("store: write to disk failed (" + error + "), values kept in memory");
    return false;
}

bool KeyValueStore::Save() {
    std::lock_guard lock(mutex_);
    if (dirty_.empty()) return true;
    if (!db_) {
        if (path_.empty()) return true;  // a memory store by choice
        return WriteFailed("no store file");
    }
    std::string error;
    if (!Exec(db_, "BEGIN IMMEDIATE;", error)) return WriteFailed(error);
    bool ok = true;
    for (const auto& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* st = it == values_.end() ? remove_ : upsert_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            if (auto* i = std::get_if<std::int32_t>(&it->second)) {
                sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int64(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&it->second)) {
                sqlite3_bind_text(st, 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(it->second);
                sqlite3_bind_text(st, 2, "text", -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            ok = false;
            break;
        }
    }
    sqlite3_reset(upsert_);
    sqlite3_reset(remove_);
    if (ok && !Exec(db_, "COMMIT;", error)) ok = false;
    if (!ok) {
        std::string ignore;
        Exec(db_, "ROLLBACK;", ignore);
        return WriteFailed(error);
    }
    dirty_.clear();
    if (failedWrites_ > 0) {
        Log::Write("store: write to disk works again after " + std::to_string(failedWrites_) + " failed " +
                   (failedWrites_ == 1 ? "write" : "writes"));
        failedWrites_ = 0;
    }
    return true;
}

KeyValueStore& Store::instance() { return Engine::Get().store(); }
bool Store::HasKey(const std::string& k) { return instance().HasKey(k); }
std::int32_t Store::GetInt(const std::string& k, std::int32_t f) { return instance().GetInt(k, f); }
float Store::GetFloat(const std::string& k, float f) { return instance().GetFloat(k, f); }
std::string Store::GetString(const std::string& k, const std::string& f) { return instance().GetString(k, f); }
std::optional<std::int32_t> Store::FindInt(const std::string& k) { return instance().FindInt(k); }
std::optional<std::string> Store::FindString(const std::string& k) { return instance().FindString(k); }
void Store::SetInt(const std::string& k, std::int32_t v) { instance().SetInt(k, v); }
void Store::SetFloat(const std::string& k, float v) { instance().SetFloat(k, v); }
void Store::SetString(const std::string& k, const std::string& v) { instance().SetString(k, v); }
void Store::DeleteKey(const std::string& k) { instance().DeleteKey(k); }
bool Store::Save() { return instance().Save(); }

}  // namespace platform
