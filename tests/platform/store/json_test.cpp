// The JSON serializer: members in declaration order, compact, never throws.
#include <gtest/gtest.h>

#include "platform/store/Json.h"

using platform::Json;

namespace {
struct Record {
    int recorde = 0;
    bool som = true;
    std::string nome;
};
void to_json(Json& j, const Record& r) {
    j = Json{{"recorde", r.recorde}, {"som", r.som}, {"nome", r.nome}};
}
}  // namespace

TEST(Json, CompactInDeclarationOrder) {
    EXPECT_EQ(R"({"recorde":12,"som":false,"nome":"Zé"})", platform::ToJson(Record{12, false, "Zé"}));
    Json j;
    j["z"] = 1;
    j["a"] = "x";
    j["m"] = Json::array({true, nullptr});
    EXPECT_EQ(R"({"z":1,"a":"x","m":[true,null]})", platform::JsonDump(j));
}

TEST(Json, BadTextNeverThrows) {
    // Invalid UTF-8 is replaced rather than failing the dump.
    Json j = {{"nome", std::string("a\xff" "b")}};
    EXPECT_EQ("{\"nome\":\"a\xef\xbf\xbd" "b\"}", platform::JsonDump(j));
    for (const char* bad : {"", "{", "{\"a\":}", "nao possui save", "[1,2", "\xff"})
        EXPECT_FALSE(platform::JsonParse(bad).has_value()) << bad;
    auto ok = platform::JsonParse(R"({"b":1,"a":[],"b":"last"})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(R"({"a":[],"b":"last"})", ok->dump());  // a repeated member keeps its last value
}

std::string Nested(int depth, const char* open, const char* inner, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Stored texts are read without recursion and within bounds of depth and
// size: a deep text once overflowed the stack at every start.
TEST(Json, DepthAndSizeLimits) {
    const int max = platform::kJsonMaxDepth;
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // start of the reason, or null when it reads
    };
    const Case cases[] = {
        {"arrays at the limit", Nested(max, "[", "", "]"), nullptr},
        {"objects at the limit", Nested(max, "{\"a\":", "1", "}"), nullptr},
        {"arrays one too deep", Nested(max + 1, "[", "", "]"), "nested deeper than 32 levels"},
        {"objects one too deep", Nested(max + 1, "{\"a\":", "1", "}"), "nested deeper than 32 levels"},
        {"deep inside a member", "{\"p\":{\"g\":\"1\"},\"x\":" + Nested(200000, "[", "", "]") + "}",
         "nested deeper than 32 levels"},
        {"deep and unclosed", Nested(300000, "[{\"a\":", "", ""), "nested deeper than 32 levels"},
        {"one byte too long", std::string(platform::kJsonMaxBytes, ' ') + "1", "longer than 16777216 bytes"},
        {"not JSON", "{\"a\":[1,}", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        const auto j = platform::JsonParse(c.text, &reason);
        if (!c.refusal) {
            EXPECT_TRUE(j.has_value()) << reason;
        } else {
            EXPECT_FALSE(j.has_value());
            EXPECT_EQ(c.refusal, reason);
        }
    }
    // The size limit's edge, on a limit of the caller's.
    EXPECT_TRUE(platform::JsonParse("[1,2]", nullptr, {.maxBytes = 5}).has_value());
    EXPECT_FALSE(platform::JsonParse("[1, 2]", nullptr, {.maxBytes = 5}).has_value());
}

// The reader's objects are cheap to build whatever their width (the ordered
// type costs the square of the member count); bench/store_bench.cpp times it.
TEST(Json, ManyMembersAllRead) {
    std::string text = "{";
    for (int i = 0; i < 20000; ++i) text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    const auto j = platform::JsonParse(text);
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ(20000u, j->size());
    EXPECT_EQ(19999, j->at("m19999").get<int>());
}
