#pragma once
// The JSON serializer. Writing uses nlohmann::ordered_json so that members
// keep their declaration order, dumped compactly. Reading a stored text uses
// the plain (sorted-map) type: the ordered type finds a member by walking
// its list, so building an object of n members costs n², and a stored text
// may hold any number of members.
#include <nlohmann/json.hpp>
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

using Json = nlohmann::ordered_json;
using JsonValue = nlohmann::json;

// Far above anything the game writes (a record is a few hundred bytes; a
// leaderboard of 100,000 results is about 8 MiB; what it writes is three
// levels deep), low enough that a hostile text cannot exhaust memory or
// the stack.
inline constexpr std::size_t kJsonMaxBytes = std::size_t{16} << 20;
inline constexpr int kJsonMaxDepth = 32;

struct JsonLimits {
    std::size_t maxBytes = kJsonMaxBytes;
    int maxDepth = kJsonMaxDepth;  // the root object or array is depth 1
};

// Never throws: text that is not valid UTF-8 is dumped with U+FFFD in place
// of the bad bytes rather than failing the save.
inline std::string JsonDump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Parses a stored text without recursion, in time proportional to its
// length. None for text that is not valid JSON, is longer than
// limits.maxBytes or nests deeper than limits.maxDepth; `reason` (when
// given) then says which, in a few words. Never throws.
std::optional<JsonValue> JsonParse(const std::string& text, std::string* reason = nullptr, JsonLimits limits = {});

template <typename T> std::string ToJson(const T& value) {
    Json j = value;
    return JsonDump(j);
}

}  // namespace platform
