#pragma once
// The JSON serializer: nlohmann::ordered_json so that members keep their
// declaration order, dumped compactly.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

using Json = nlohmann::ordered_json;

// Never throws: text that is not valid UTF-8 is dumped with U+FFFD in place
// of the bad bytes rather than failing the save.
inline std::string JsonDump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Parses text; none for anything that is not valid JSON.
inline std::optional<Json> JsonParse(const std::string& text) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

template <typename T> std::string ToJson(const T& value) {
    Json j = value;
    return JsonDump(j);
}

}  // namespace platform
