#pragma once
// Inside the store: turning rows of the table into values, and reading what
// can still be read of a damaged file.
#include <sqlite3.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace platform::store_rows {

using Rows = std::map<std::string, KeyValueStore::Value>;

// Takes the key, type and value at columns first, first + 1, first + 2 of
// the statement's current row into `into`. A value that does not fit its
// type (an int beyond 32 bits, a float beyond a float's range or not a
// number, text that is not text) or of an unknown type is left out, and a
// line saying so goes to `refused` when given.
void Take(sqlite3_stmt* st, int first, Rows& into, std::vector<std::string>* refused = nullptr);

struct Salvage {
    bool readable = false;  // the file opened and its table could be asked
    Rows rows;              // every row that could be read
    std::size_t lost = 0;   // keys listed in the key index whose row could not be read
    bool lostExact = true;  // false when the key index is damaged too (then `lost` is a floor)
};

// Reads every row of `path` that can still be read, skipping over damaged
// pages; opens the file read-only and leaves it as it is.
Salvage SalvageRows(const std::string& path);

}  // namespace platform::store_rows
