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
    auto ok = platform::JsonParse(R"({"b":1,"a":[]})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(R"({"b":1,"a":[]})", platform::JsonDump(*ok));
}
