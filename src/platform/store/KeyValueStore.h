#pragma once
// The persistent key-value store: one SQLite file, table
//   store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
// with type one of "int", "float", "text". Reads and writes go to memory;
// Save() ("write to disk") commits the changed keys in one transaction
// (WAL, synchronous FULL). Keys and values are always bound as parameters.
//
// One writer per file: Open() takes an advisory lock on "<file>.lock" (the
// kernel drops it when the process ends, however it ends); a second store
// on the same file, in this process or another, is refused and never reads
// or writes it, so two runs cannot overwrite each other's values.
//
// Faults never reach the game: a file that is not a usable database, or
// whose "store" is not the table above, is renamed aside
// ("<file>.corrupt-<timestamp>") and a fresh one made; a store
// that cannot be opened or written goes on in memory, and Save() tries the
// file again (at most once a second) until it works. Anything at the path
// but a regular file (a FIFO, a directory) is never opened. A stored value
// that does not fit its type, or is not of the type it is read as, reads as
// absent with one log line naming the key.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class KeyValueStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    // The wall clock by default; names the file set aside (UTC, to the second).
    using Clock = std::function<std::time_t()>;
    // Seconds on a clock that never goes back; paces the attempts to reopen
    // a file that could not be opened. A steady clock by default; the
    // engine passes its own.
    using RetryClock = std::function<double()>;
    static constexpr double kRetryInterval = 1.0;

    KeyValueStore() = default;  // memory only
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the file and loads every key. False means the store
    // runs in memory only (the reason is logged); lockedOut() tells whether
    // that is because another store holds the file.
    bool Open(const std::string& path);
    void Close();

    bool HasKey(const std::string& key) const;
    // None for an absent key or one of another type (which logs one line
    // naming the key, once until the key is set again).
    std::optional<std::int32_t> FindInt(const std::string& key) const;
    std::optional<float> FindFloat(const std::string& key) const;
    std::optional<std::string> FindString(const std::string& key) const;
    // Absent keys, or keys of another type, give the default (as above).
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the keys changed since the last save in one transaction.
    // Returns false when the write failed; the values stay in memory and are
    // tried again at the next save. A store that could not open its file
    // tries to open it again first (no more than once a kRetryInterval),
    // then writes everything changed in memory since the start. The first of
    // a run of failures logs one line, and the write that works again one
    // more, with their count.
    bool Save();

    void SetClock(Clock clock) { clock_ = std::move(clock); }
    void SetRetryClock(RetryClock clock) { retryClock_ = std::move(clock); }

    bool persistent() const { return db_ != nullptr; }
    // Another store (another run of the game) holds the file: this one was
    // refused at Open() and never touches it.
    bool lockedOut() const { return lockedOut_; }
    const std::string& path() const { return path_; }
    std::size_t pendingChanges() const { return dirty_.size(); }

private:
    void CloseDatabase();
    bool Lock(std::string& holder);
    bool Connect(bool retrying);
    bool Reconnect();
    bool OpenFile(const std::string& path, std::string& error);
    bool SchemaIsOurs(std::string& error, bool& absent);
    bool Exec(const char* sql, std::string& error);
    void NoteFailure(std::string& error);
    std::string Timestamp() const;
    template <typename T> const T* Find(const std::string& key, const char* wanted) const;
    bool LoadAll(std::string& error);
    void Set(const std::string& key, Value v);
    bool WriteFailed(const std::string& error);
    bool Bind(sqlite3_stmt* st, const std::string& key, const Value* value, std::string& error);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string path_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // changed or deleted since the last save
    int lastCode_ = 0;       // primary SQLite result code of this store's last failure
    int lockFd_ = -1;        // holds the advisory lock while open
    bool lockedOut_ = false;
    double lastAttempt_ = 0;  // when the file was last tried (retry clock)
    int failedWrites_ = 0;  // since the last write that worked
    mutable std::set<std::string> warned_;  // keys read as another type, logged once
    Clock clock_ = [] { return std::time(nullptr); };
    RetryClock retryClock_;
};

// Static access to the running engine's store, for game code.
class Store {
public:
    static bool HasKey(const std::string& key);
    static std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static std::optional<std::int32_t> FindInt(const std::string& key);
    static std::optional<std::string> FindString(const std::string& key);
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static bool Save();
    static KeyValueStore& instance();
};

}  // namespace platform
