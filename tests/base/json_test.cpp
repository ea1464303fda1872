/*
 * Sends JSON through reflected records and through dynamic Json values, and compares the text that
 * comes back. JsonAnswer gathers the member kinds under test, with SampleRecord as both its base
 * and its list element. JsonSetterAnswer covers members that receive their part whole. Failures
 * are checked by their message: a value of the wrong kind is named by its path from $, broken
 * markup by its line.
 */
#include "base/json.h"

#include "base/date_time.h"
#include "base/flag_list.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "base/reflected_samples.h"

#include <gmock/gmock.h>

namespace {

REFLECT_ENUM(JsonAssetType, int, GOLD = 3)

struct JsonAnswer : SampleRecord {
    int64_t UID = 0;
    uint8_t Flag = 0;
    float Rate = 0;
    JsonAssetType Asset{};
    DateTime When;
    // Holds the difference between no list and an empty one: unset it is written as null, set but
    // empty as [].
    std::optional<std::vector<int>> Missing;
    std::vector<SampleRecord> Items;
    OrderedMap<int, std::string> Titles;
    // Lets a record contain another of its own type, which the error paths below descend through
    // and the self-reference test turns into a loop.
    Shared<JsonAnswer> Next;
    REFLECT(JsonAnswer, UID, Flag, Rate, Asset, When, Missing, Items, Titles, Next)
};

TEST(Json, ARecordComesBackExactly) {
    // The keys stand in the order of the REFLECT lists, base first, because the writer uses that
    // order and the text must return unchanged. Titles has 9 before 1, which a map sorted by key
    // would swap.
    const std::string text =
        R"({"ID":-1,"Name":"가\"\n\u0001","UID":9223372036854775807,"Flag":255,"Rate":0.1,"Asset":3,)"
        R"("When":"2030-01-02T03:04:05","Missing":null,"Items":[{"ID":2,"Name":""}],"Titles":{"9":"b","1":"a"},"Next":null})";
    JsonAnswer answer = FromJson<JsonAnswer>(text);
    EXPECT_EQ(answer.UID, INT64_MAX);
    EXPECT_EQ(ToJson(answer), text);
    // The dynamic route must keep 9223372036854775807 exact as well, which a double cannot hold.
    EXPECT_EQ(Json::Parse(text).ToString(), text);

    EXPECT_EQ(ToJson(FromJson<FlagList>("[true, false]")), "[true,false]");

    answer.Missing.emplace();
    EXPECT_THAT(ToJson(answer), testing::HasSubstr(R"("Missing":[])"));
}

TEST(Json, ReadingForgivesCaseExtraKeysAndNullTexts) {
    // "uid" finds UID in spite of its case, Extra is passed over with its contents, null is
    // accepted for a text and a list, and the number 12 is taken as the text "12".
    const auto answer = FromJson<JsonAnswer>(R"({"uid":5,"Extra":[{}],"Name":null,"Items":null,"Next":{"Name":12}})");
    EXPECT_EQ(answer.UID, 5);
    EXPECT_EQ(answer.Next->Name, "12");
}

TEST(Json, ErrorsSayWhere) {
    // Numbers are refused rather than cut to fit: 256 is one past uint8_t, 9223372036854775808 one
    // past int64_t, and 1e60 lies beyond float. List positions in a path count from 0. Broken
    // markup is placed by line and column counted from 1, which puts the x after "ID": at column
    // 9. The long run of brackets must end in an error, not in an exhausted call stack.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"ID":null})", "$.ID: expected int, found null"},
        {R"({"Flag":256})", "$.Flag"},
        {R"({"UID":9223372036854775808})", "$.UID"},
        {R"({"UID":1.5})", "$.UID"},
        {R"({"Rate":1e60})", "$.Rate"},
        {R"({"When":"soon"})", "$.When"},
        {R"({"Titles":{"x":""}})", "$.Titles.x"},
        {R"({"Next":{"Items":[{},{"ID":"1"}]}})", "$.Next.Items[1].ID"},
        {"null", "$: expected JsonAnswer"},
        {"{\n  \"ID\": x}", "line 2, column 9"},
        {"{} {}", "line 1"},
        {"", "line 1"},
        {"{\"Name\":\"\xFF\"}", "line 1"},
        {std::string(100'000, '['), "too deep"},
    };
    for (const auto& [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(TryFromJson<JsonAnswer>(text, &error));
        EXPECT_THAT(error, testing::HasSubstr(where));
    }
}

/// Members that take their part of a document whole: through a setter, or as a dynamic value.
struct JsonSetterAnswer {
    std::vector<SampleRecord> Given;
    std::optional<std::vector<int>> Counts;
    Json Rest;
    // Takes the finished list by value and moves it in, so the elements are read before this is
    // called. The document's key is Items, from the Setter entry, not the name of the field.
    void SetGiven(std::vector<SampleRecord> items) { Given = std::move(items); }
    REFLECT(JsonSetterAnswer, Setter("Items", SetGiven), Counts, Rest)
};

TEST(Json, SettersAndDynamicMembersTakeTheirWholePart) {
    // Skipped has no member here, so its nested list and object must be consumed to their end
    // before Rest can be read from the right place.
    const auto answer = FromJson<JsonSetterAnswer>(
        R"({"items":[{"ID":1,"Name":"a"},{"ID":2}],"Counts":[3,4],"Skipped":{"a":[1,{"b":2}]},)"
        R"("Rest":{"x":[1,"y",null,{"z":true}]}})");
    ASSERT_EQ(answer.Given.size(), 2u);
    EXPECT_EQ(answer.Given[1].ID, 2);
    EXPECT_EQ(answer.Counts, (std::vector<int>{3, 4}));
    EXPECT_EQ(answer.Rest.ToString(), R"({"x":[1,"y",null,{"z":true}]})");

    std::string error;
    // The path goes on into the elements of a list that is meant for a setter.
    EXPECT_FALSE(TryFromJson<JsonSetterAnswer>(R"({"Items":[{"ID":"x"}],"Counts":[1]})", &error));
    EXPECT_EQ(error, "$.Items[0].ID: expected int, found string");
    // A fault in the markup after a mismatch is still the one reported.
    EXPECT_FALSE(TryFromJson<JsonSetterAnswer>(R"({"Counts":{},"Rest":[})", &error));
    EXPECT_THAT(error, testing::HasSubstr("line 1"));
    EXPECT_FALSE(TryFromJson<JsonSetterAnswer>(R"({"Counts":{}})", &error));
    EXPECT_EQ(error, "$.Counts: expected array, found object");
}

TEST(Json, WhatIsWrittenIsAlwaysWellFormed) {
    // The emoji lies above U+FFFF, so its escape needs two units, a surrogate pair, where é needs
    // one.
    EXPECT_EQ(ToJson(std::string("é😀"), {.escapeNonAscii = true}), R"("\u00e9\ud83d\ude00")");
    // A byte that is not UTF-8 is replaced instead of being copied out, and NaN, for which JSON
    // has no notation, becomes 0.0.
    EXPECT_EQ(ToJson(std::string("a\xFF")), "\"a\uFFFD\"");
    EXPECT_EQ(ToJson(std::numeric_limits<float>::quiet_NaN()), "0.0");

    const auto loop = MakeShared<JsonAnswer>();
    // The record now contains itself, so writing it has no natural end and must throw.
    loop->Next = loop;
    EXPECT_THROW(ToJson(loop), JsonError);
    // Cuts the loop, since the record would otherwise go on holding itself through Next.
    loop->Next = nullptr;
}

TEST(Json, DynamicValuesAreBuiltAndChecked) {
    Json value;
    value.Set("b", 1);
    value.Set("a", Json::Array{});
    // Setting a key again changes its value but keeps its place, so b is still written before a.
    value.Set("b", UINT64_MAX);
    EXPECT_EQ(value.ToString({.indent = true}), "{\n  \"b\": 18446744073709551615,\n  \"a\": []\n}");
    // A missing key gives null, and null can be indexed again, so a chain of lookups needs no
    // checks between its steps. A number too large for int64_t does throw when read as one.
    EXPECT_TRUE(value["x"]["y"].IsNull());
    EXPECT_THROW(value["b"].AsInt64(), JsonError);
}

}  // namespace
