#include "platform/store/Json.h"

#include <new>
#include <vector>

namespace platform {
namespace {

// Builds the value from the parser's events with an explicit stack of the
// open containers (the parser itself keeps its own state the same way), so
// that neither depth nor width of the text can overflow the call stack.
class BoundedBuilder final : public nlohmann::json_sax<JsonValue> {
public:
    explicit BoundedBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    JsonValue root;
    bool tooDeep = false;

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(JsonValue::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(JsonValue::object()); }
    bool start_array(std::size_t) override { return Open(JsonValue::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        // A repeated member keeps its last value, as the library's own reader does.
        member_ = &(*open_.back())[k];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Where the next value goes: the root, the end of the open array, or
    // the member whose key came last.
    JsonValue* Place(JsonValue&& v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        JsonValue& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *member_ = std::move(v);
        return member_;
    }
    bool Put(JsonValue&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(JsonValue&& empty) {
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            tooDeep = true;
            return false;
        }
        open_.push_back(Place(std::move(empty)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    int maxDepth_;
    std::vector<JsonValue*> open_;  // an array element or map node stays put while it is open
    JsonValue* member_ = nullptr;
};

}  // namespace

std::optional<JsonValue> JsonParse(const std::string& text, std::string* reason, JsonLimits limits) {
    auto refuse = [&](std::string why) -> std::optional<JsonValue> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes)
        return refuse("longer than " + std::to_string(limits.maxBytes) + " bytes");
    BoundedBuilder builder(limits.maxDepth);
    bool ok = false;
    try {
        ok = JsonValue::sax_parse(text, &builder);
    } catch (const std::bad_alloc&) {
        return refuse("too large to read");
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    if (builder.tooDeep) return refuse("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    if (!ok) return refuse("not valid JSON");
    return std::move(builder.root);
}

}  // namespace platform
