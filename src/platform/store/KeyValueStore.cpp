#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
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

// The table exactly as this store makes it (SQLite keeps the text as given).
constexpr const char* kCreateTable = "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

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

// What stands at `path` when it is there and is not a regular file (SQLite
// would wait for ever reading a FIFO); none for a regular file or nothing.
std::optional<std::string> NotARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a regular file";
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db_);
    lastCode_ = sqlite3_errcode(db_) & 0xff;
    sqlite3_free(msg);
    return false;
}

void KeyValueStore::NoteFailure(std::string& error) {
    error = sqlite3_errmsg(db_);
    lastCode_ = sqlite3_errcode(db_) & 0xff;
}

void KeyValueStore::CloseDatabase() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (remove_) sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::Close() {
    CloseDatabase();
    // The lock file stays: removed, a run that had just opened it would lock
    // the old file while the next one locks a new one, both "alone".
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

// An advisory lock (flock) on "<file>.lock": held by an open file, so a
// second store in this process is refused as surely as one in another, and
// released by the kernel when the process dies. A folder where the lock
// file cannot be made cannot hold a store written by anyone either: the
// store then goes on without the lock.
bool KeyValueStore::Lock(std::string& holder) {
    const std::string lockPath = path_ + ".lock";
    if (const auto kind = NotARegularFile(lockPath)) {
        Log::Write("store: '" + lockPath + "' is " + *kind + ", not a lock file: opening the store without one");
        return true;
    }
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held) {
            char buf[24] = {};
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) holder += buf[i];
        }
        ::close(fd);
        return !held;  // no locks on this file system: as without a lock file
    }
    lockFd_ = fd;
    // Who holds it, for the line a second run writes (which only lacks the
    // number when this fails).
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    return true;
}

bool KeyValueStore::OpenFile(const std::string& path, std::string& error) {
    CloseDatabase();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        lastCode_ = db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_NOMEM;
        CloseDatabase();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    bool absent = false;
    const std::string create = std::string(kCreateTable) + ";";
    // The schema first: setting the journal mode writes to the file, which
    // must be set aside as it was.
    if (!SchemaIsOurs(error, absent) || !Exec("PRAGMA journal_mode=WAL;", error) ||
        !Exec("PRAGMA synchronous=FULL;", error) || (absent && !Exec(create.c_str(), error))) {
        CloseDatabase();
        return false;
    }
    if (sqlite3_prepare_v2(db_, "INSERT INTO store(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM store WHERE key = ?1;", -1, &remove_, nullptr) != SQLITE_OK) {
        NoteFailure(error);
        CloseDatabase();
        return false;
    }
    return true;
}

// A "store" made by something else (a view, a table with other columns, a
// CHECK constraint, STRICT typing, a trigger, an index) can fail every write;
// it is set aside like a damaged file rather than leaving the game unable
// to save for good. The table must be, to the letter, the one made here.
bool KeyValueStore::SchemaIsOurs(std::string& error, bool& absent) {
    absent = false;
    auto wrong = [&](const std::string& what) {
        error = "wrong schema: " + what;
        lastCode_ = SQLITE_CORRUPT;
        return false;
    };
    sqlite3_stmt* st = nullptr;
    auto query = [&](const char* sql) {
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK) return true;
        NoteFailure(error);
        return false;
    };
    auto failed = [&] {
        NoteFailure(error);
        sqlite3_finalize(st);
        return false;
    };
    // Exactly the table and the index of its primary key, or nothing yet.
    if (!query("SELECT type || ' ' || name, sql FROM sqlite_master "
               "WHERE name = 'store' COLLATE NOCASE OR tbl_name = 'store' COLLATE NOCASE;"))
        return false;
    int ours = 0, others = 0, rc;
    std::string tableSql;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string what = t ? t : "";
        if (what == "table store") {
            const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            tableSql = sql ? sql : "";
        }
        (what == "table store" || what == "index sqlite_autoindex_store_1" ? ours : others)++;
    }
    if (rc != SQLITE_DONE) return failed();
    sqlite3_finalize(st);
    if (ours == 0 && others == 0) {
        absent = true;
        return true;
    }
    if (ours != 2 || others != 0) return wrong("\"store\" is not the plain table of our own");
    if (tableSql != kCreateTable) return wrong("\"store\" is not made as the game makes it");
    return true;
}

bool KeyValueStore::LoadAll(std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM store;", -1, &st, nullptr) != SQLITE_OK) {
        NoteFailure(error);
        return false;
    }
    store_rows::Rows loaded;
    int rc;
    std::vector<std::string> refused;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) store_rows::Take(st, 0, loaded, &refused);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        NoteFailure(error);
        return false;
    }
    values_ = std::move(loaded);
    for (const auto& line : refused) Log::Write(line);
    return true;
}

bool KeyValueStore::Open(const std::string& path) {
    Close();
    path_ = path;
    dirty_.clear();
    values_.clear();
    warned_.clear();
    lockedOut_ = false;
    failedWrites_ = 0;
    lastAttempt_ = retryClock_ ? retryClock_() : SteadySeconds();
    std::string holder;
    if (!Lock(holder)) {
        lockedOut_ = true;
        Log::Write("store: '" + path + "' is in use by another run of the game" +
                   (holder.empty() ? std::string() : " (process " + holder + ")") +
                   ": not opened; nothing is read from it or written to it");
        return false;
    }
    return Connect(false);
}

// Opens the file into values_, or leaves the store in memory. When
// retrying, the lines that say the store stays in memory are not written
// again (the failed writes are counted instead).
bool KeyValueStore::Connect(bool retrying) {
    const std::string& path = path_;
    std::string error;
    lastCode_ = SQLITE_OK;
    auto inMemory = [&](const std::string& line) {
        if (!retrying) Log::Write(line);
        return false;
    };
    for (const char* suffix : {"", "-wal", "-shm"})
        if (const auto kind = NotARegularFile(path + suffix)) {
            error = "'" + path + suffix + "' is " + *kind + ", not a regular file";
            return inMemory("store: cannot open '" + path + "' (" + error + "), keeping values in memory only");
        }
    if (OpenFile(path, error) && LoadAll(error)) return true;
    CloseDatabase();

    std::error_code ec;
    if (!IsDamaged(lastCode_)) {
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
            if (loaded)
                return inMemory("store: cannot write '" + path + "' (" + error +
                                "), keeping changes in memory only");
        }
    }

    // Not a database, or a damaged one: keep it aside, never delete it.
    store_rows::Salvage salvage;
    if (IsDamaged(lastCode_) && std::filesystem::exists(path, ec)) {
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
                // A failure is logged; the rows stay in memory and go with
                // the next write (when retrying, that is the one under way).
                if (!retrying) Save();
                return true;
            }
            error = error2;
        }
    }
    CloseDatabase();
    values_ = std::move(salvage.rows);  // what could be read of a damaged file, for this run at least
    return inMemory("store: cannot open '" + path + "' (" + error + "), keeping values in memory only");
}

// The file again, at most once a kRetryInterval: on success values_ holds
// the file's rows with every change made in memory since over them, all of
// them still to be written.
bool KeyValueStore::Reconnect() {
    const double now = retryClock_ ? retryClock_() : SteadySeconds();
    if (now - lastAttempt_ < kRetryInterval) return false;
    lastAttempt_ = now;
    auto memory = std::move(values_);
    const auto pending = dirty_;
    values_.clear();
    if (!Connect(true)) {
        values_ = std::move(memory);
        dirty_ = pending;
        return false;
    }
    for (const auto& key : pending) {
        auto it = memory.find(key);
        if (it == memory.end()) values_.erase(key);
        else values_[key] = std::move(it->second);
        dirty_.insert(key);
    }
    warned_.clear();
    return true;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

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
    const auto* v = Find<std::int32_t>(key, "int");
    return v ? std::optional<std::int32_t>(*v) : std::nullopt;
}
std::optional<float> KeyValueStore::FindFloat(const std::string& key) const {
    const auto* v = Find<float>(key, "float");
    return v ? std::optional<float>(*v) : std::nullopt;
}
std::optional<std::string> KeyValueStore::FindString(const std::string& key) const {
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
    const auto* v = Find<std::string>(key, "text");
    return v ? *v : fallback;
}

void KeyValueStore::Set(const std::string& key, Value v) {
    values_[key] = std::move(v);
    warned_.erase(key);
    dirty_.insert(key);
}
void KeyValueStore::SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void KeyValueStore::DeleteKey(const std::string& key) {
    warned_.erase(key);
    if (values_.erase(key)) dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
    for (const auto& [k, v] : values_) dirty_.insert(k);
    values_.clear();
}

// A failing disk fails every save: the first failure is logged, the rest
// are counted until a write works again.
bool KeyValueStore::WriteFailed(const std::string& error) {
    if (failedWrites_++ == 0) Log::Write("store: write to disk failed (" + error + "), values kept in memory");
    return false;
}

bool KeyValueStore::Bind(sqlite3_stmt* st, const std::string& key, const Value* value, std::string& error) {
    // SQLite takes sizes as int: a longer text is refused, never cut short.
    auto fits = [&](const std::string& s) {
        if (s.size() <= static_cast<std::size_t>(INT_MAX)) return true;
        error = std::to_string(s.size()) + " bytes, more than a value may hold";
        return false;
    };
    if (!fits(key)) return false;
    int rc = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && value) {
        if (auto* i = std::get_if<std::int32_t>(value)) {
            rc = sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *i);
        } else if (auto* f = std::get_if<float>(value)) {
            rc = sqlite3_bind_text(st, 2, "float", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 3, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(*value);
            if (!fits(s)) return false;
            rc = sqlite3_bind_text(st, 2, "text", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    if (rc == SQLITE_OK) return true;
    error = sqlite3_errstr(rc);
    return false;
}

bool KeyValueStore::Save() {
    if (dirty_.empty()) return true;
    bool reopened = false;
    if (!db_) {
        if (path_.empty()) return true;  // a memory store by choice
        if (lockedOut_) return WriteFailed("the store is in use by another run of the game");
        if (!Reconnect()) return WriteFailed("no store file");
        reopened = true;
    }
    std::string error;
    if (!Exec("BEGIN IMMEDIATE;", error)) return WriteFailed(error);
    bool ok = true;
    std::vector<std::string> unwritable;
    for (const auto& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* st = it == values_.end() ? remove_ : upsert_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        std::string why;
        if (!Bind(st, key, it == values_.end() ? nullptr : &it->second, why)) {
            // One value SQLite cannot take must not stop every save.
            Log::Write("store: '" + key + "' cannot be written (" + why + "), kept in memory only");
            unwritable.push_back(key);
            continue;
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            NoteFailure(error);
            ok = false;
            break;
        }
    }
    sqlite3_reset(upsert_);
    sqlite3_reset(remove_);
    for (const auto& key : unwritable) dirty_.erase(key);
    if (ok && !Exec("COMMIT;", error)) ok = false;
    if (!ok) {
        std::string ignore;
        Exec("ROLLBACK;", ignore);
        return WriteFailed(error);
    }
    dirty_.clear();
    if (failedWrites_ > 0) {
        Log::Write("store: write to disk works again after " + std::to_string(failedWrites_) + " failed " +
                   (failedWrites_ == 1 ? "write" : "writes"));
        failedWrites_ = 0;
    } else if (reopened) {
        Log::Write("store: '" + path_ + "' opened again; the values kept in memory are written to it");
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
