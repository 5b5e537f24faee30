/*
 * Pins down the JSON text that the Json functions write and accept. Types declared with
 * JSON_RECORD go out through ToJson and come back through FromJson, which takes a whole text or
 * changes nothing, while ReadEachField takes the members that read and names the others. Further
 * down, parsing, splitting, single lookups and the short forms for logs are tested on odd, broken
 * and very large input. Several tests preset the output with a value they can recognise, to see
 * that a failure leaves it alone.
 */
#include "platform/core/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace {

// Small record whose defaults matter: a member that is absent or does not read must still show
// them afterwards.
struct PlayerProgress {
    std::string SaveName = "PlayerProgress";
    int UnlockedLevel = 1;
    int TimePlayedPerLevel = 1;
    JSON_RECORD(SaveName, UnlockedLevel, TimePlayedPerLevel)
};

// The gap between the values shows that the number is stored, not the position in the list: Angry
// is written as 3.
enum class Mood { Calm = 0, Angry = 3 };

// Has no JSON_RECORD of its own, yet is read and written as an object with members r, g, b and a.
struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Wave {
    float Speed = 1.5f;
    std::vector<int> Ids;
    JSON_RECORD(Speed, Ids)
};

// One field for each kind of value a record can hold here, including a nested record and a list of
// records, so one round trip covers them together.
struct Everything {
    bool Flag = false;
    int Count = 0;
    float Ratio = 0.5f;
    double Precise = 0.25;
    std::string Name = "crowd";
    Mood mood = Mood::Calm;
    glm::vec2 Offset{0.0f};
    glm::vec3 Position{0.0f};
    glm::vec4 Plane{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Tint tint;
    std::vector<std::string> Tags;
    Wave wave;
    std::vector<Wave> Waves;
    JSON_RECORD(Flag, Count, Ratio, Precise, Name, mood, Offset, Position, Plane, Rotation, tint,
                Tags, wave, Waves)
};

// JSON_RECORD stands in the private part and names a private member, so the macro must work
// without public access to either.
class Hidden {
public:
    int visible() const { return value_; }

private:
    int value_ = 4;
    JSON_RECORD(value_)
};

// Fills the record with values that differ from its defaults, so a field that is skipped on
// reading cannot pass by luck.
Everything Filled() {
    Everything e;
    e.Flag = true;
    e.Count = -42;
    e.Ratio = 0.1f;
    e.Precise = 0.1;
    // The quotes need escaping in JSON; the last two bytes are é in UTF-8 and are written as they
    // are.
    e.Name = "Stick \"folk\" \xC3\xA9";
    e.mood = Mood::Angry;
    e.Offset = {1.0f, -2.5f};
    e.Position = {3.0f, 0.0f, 1e-7f};
    e.Plane = {0.0f, 1.0f, 0.0f, -4.0f};
    // The glm constructor takes w first, while the JSON has the order x, y, z, w: these four are w
    // = 0.5, x = 0.5, y = -0.5, z = 0.5.
    e.Rotation = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
    e.tint = {0.2f, 0.4f, 0.6f, 1.0f};
    e.Tags = {"a", "", "c"};
    e.wave = {2.0f, {1, 2}};
    e.Waves = {{3.25f, {}}, {4.0f, {7}}};
    return e;
}

}  // namespace

TEST(JsonTest, RecordIsWrittenCompactInDeclarationOrder) {
    EXPECT_EQ(Json::ToJson(PlayerProgress{}),
              R"({"SaveName":"PlayerProgress","UnlockedLevel":1,"TimePlayedPerLevel":1})");
    // Ratio is a float and Precise a double, and both give 0.1: a float is not widened first,
    // which would print 0.10000000149011612. Whole reals keep their ".0", so they cannot be taken
    // for integers when read again.
    EXPECT_EQ(Json::ToJson(Filled()),
              R"({"Flag":true,"Count":-42,"Ratio":0.1,"Precise":0.1,"Name":"Stick \"folk\" é",)"
              R"("mood":3,"Offset":{"x":1.0,"y":-2.5},"Position":{"x":3.0,"y":0.0,"z":1e-07},)"
              R"("Plane":{"x":0.0,"y":1.0,"z":0.0,"w":-4.0},)"
              R"("Rotation":{"x":0.5,"y":-0.5,"z":0.5,"w":0.5},)"
              R"("tint":{"r":0.2,"g":0.4,"b":0.6,"a":1.0},"Tags":["a","","c"],)"
              R"("wave":{"Speed":2.0,"Ids":[1,2]},)"
              R"("Waves":[{"Speed":3.25,"Ids":[]},{"Speed":4.0,"Ids":[7]}]})");
    EXPECT_EQ(Json::ToJson(Hidden{}), R"({"value_":4})");
}

TEST(JsonTest, RecordRoundTripsEveryFieldType) {
    const Everything original = Filled();
    Everything read;
    std::string error;
    ASSERT_TRUE(Json::FromJson(Json::ToJson(original, true), read, &error)) << error;
    // Compared as text, as Everything has no equality operator; the checks that follow look at
    // single fields directly.
    EXPECT_EQ(Json::ToJson(read), Json::ToJson(original));
    EXPECT_EQ(read.Ratio, 0.1f);
    EXPECT_EQ(read.mood, Mood::Angry);
    EXPECT_EQ(read.Rotation, original.Rotation);
    ASSERT_EQ(read.Waves.size(), 2u);
    EXPECT_EQ(read.Waves[1].Ids, std::vector<int>{7});

    Hidden hidden;
    ASSERT_TRUE(Json::FromJson(R"({"value_":9})", hidden));
    EXPECT_EQ(hidden.visible(), 9);
}

TEST(JsonTest, MissingMembersKeepValuesAndUnknownOnesAreIgnored) {
    PlayerProgress p;
    p.SaveName = "mine";
    p.TimePlayedPerLevel = 30;
    // Extra holds nested values and a null, and must be passed over as a whole without an error.
    ASSERT_TRUE(Json::FromJson(R"({"UnlockedLevel":7,"Extra":[1,{"x":null}]})", p));
    EXPECT_EQ(p.SaveName, "mine");
    EXPECT_EQ(p.UnlockedLevel, 7);
    EXPECT_EQ(p.TimePlayedPerLevel, 30);

    Everything e = Filled();
    // A record in place is updated, not replaced: Position gets only a new y, and its x and z stay
    // as Filled set them.
    ASSERT_TRUE(Json::FromJson(R"({"Position":{"y":5},"Ratio":2,"Precise":3})", e));
    EXPECT_EQ(e.Position, glm::vec3(3.0f, 5.0f, 1e-7f));  // integers are fine for reals
    EXPECT_EQ(e.Ratio, 2.0f);
    EXPECT_EQ(e.Precise, 3.0);
}

// The two values are the ends of the range; the next integer on either side is among the refused
// cases of the test below.
TEST(JsonTest, IntegerFieldsTakeTheWholeInt32RangeAndNothingElse) {
    PlayerProgress p;
    ASSERT_TRUE(
        Json::FromJson(R"({"UnlockedLevel":2147483647,"TimePlayedPerLevel":-2147483648})", p));
    EXPECT_EQ(p.UnlockedLevel, INT_MAX);
    EXPECT_EQ(p.TimePlayedPerLevel, INT_MIN);
}

// Every failure leaves the record exactly as it was, including members read before the bad one.
TEST(JsonTest, BadTextOrWrongTypeLeavesRecordUntouched) {
    struct Case {
        const char* text;
        const char* errorMentions;
    };
    // Each text is paired with a piece of the expected message, which gives the path to the bad
    // value, such as Waves[1].Speed. An int field wants a number written as an integer, so even
    // 1.0 is refused. In the last case Count and Name are good and come before the bad Precise, so
    // they would show up as changes if reading wrote straight into the record.
    const Case cases[] = {
        {"", "parse error"},
        {R"({"Count":1,)", "parse error"},
        {"[1,2]", "expected an object, found array"},
        {"42", "expected an object"},
        {R"({"Count":1.5})", "Count: expected an integer, found number"},
        {R"({"Count":1.0})", "Count"},
        {R"({"Count":"3"})", "Count"},
        {R"({"Count":true})", "Count"},
        {R"({"Count":2147483648})", "Count: integer 2147483648 is out of range"},
        {R"({"Count":-2147483649})", "out of range"},
        {R"({"Flag":1})", "Flag"},
        {R"({"Name":null})", "Name: expected a string, found null"},
        {R"({"mood":1.0})", "mood"},
        {R"({"Ratio":null})", "Ratio: expected a number"},
        {R"({"Ratio":1e39})", "too large"},
        {R"({"Offset":[1,2]})", "Offset: expected an object"},
        {R"({"Position":{"x":"a"}})", "Position.x"},
        {R"({"tint":{"a":false}})", "tint.a"},
        {R"({"Tags":["a",1]})", "Tags[1]"},
        {R"({"Waves":[{"Speed":1},{"Speed":"fast"}]})", "Waves[1].Speed: expected a number"},
        {R"({"wave":{"Ids":[1,2.5]}})", "wave.Ids[1]"},
        {R"({"Count":5,"Name":"changed","Precise":"x"})", "Precise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled anew for each case, so that one case cannot hide a change made by another.
        Everything e = Filled();
        std::string error;
        EXPECT_FALSE(Json::FromJson(c.text, e, &error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        EXPECT_EQ(Json::ToJson(e), Json::ToJson(Filled()));
    }
}

TEST(JsonTest, FloatsAreWrittenAsShortestRoundTripText) {
    struct Case {
        float value;
        const char* text;
    };
    // The text is the shortest that reads back as the same float: a third needs eight digits,
    // 0.33333334. JSON has no NaN or infinity, so these become null.
    const Case cases[] = {
        {0.1f, "0.1"},
        {12.5f, "12.5"},
        {1.0f, "1.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-3.0f, "-3.0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {1e20f, "1e+20"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = Json::ToJson(c.value);
        EXPECT_EQ(text, c.text);
        // Recognisable start value: reading null into a float must fail and leave the 7 in place.
        float back = 7.0f;
        if (std::isfinite(c.value)) {
            ASSERT_TRUE(Json::FromJson(text, back));
            // Compares bits because -0.0f == 0.0f is true, and a lost sign would go unnoticed.
            EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(c.value));
        } else {
            EXPECT_FALSE(Json::FromJson(text, back));
            EXPECT_EQ(back, 7.0f);
        }
    }
    // Doubles go through the same rules with their own precision.
    EXPECT_EQ(Json::ToJson(0.1), "0.1");
    EXPECT_EQ(Json::ToJson(std::numeric_limits<double>::quiet_NaN()), "null");
}

// The text -> double -> float trip rounds twice; for this float alone (per sign) the shortest text
// would read back as its neighbour.
TEST(JsonTest, FloatsRoundTripBitForBit) {
    // The two patterns differ only in the top bit, the sign.
    std::vector<float> values = {std::bit_cast<float>(0x15ae43fdu),
                                 std::bit_cast<float>(0x95ae43fdu)};
    uint32_t bits = 0x12345678u;
    for (int i = 0; i < 20000; ++i) {
        // A multiply-and-add generator with a fixed start gives the same patterns on each run; the
        // unsigned overflow is wanted and well defined. Taking raw bits spreads the values over
        // all exponents, tiny ones included.
        bits = bits * 1664525u + 1013904223u;
        // NaN and infinity are left out: they are written as null, which would make the whole list
        // unreadable.
        if (std::isfinite(std::bit_cast<float>(bits))) values.push_back(std::bit_cast<float>(bits));
    }
    std::vector<float> back;
    ASSERT_TRUE(Json::FromJson(Json::ToJson(values), back));
    ASSERT_EQ(back.size(), values.size());
    // Stops at the first mismatch and prints its text, instead of up to 20002 failures.
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>(back[i]), std::bit_cast<uint32_t>(values[i]))
            << Json::ToJson(values[i]);
}

TEST(JsonTest, FloatFieldsTakeValuesUpToTheFloatRange) {
    float f = 0.0f;
    ASSERT_TRUE(Json::FromJson("3.4028235e38", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    // The largest float is about 3.40282347e38, and values below about 3.40282357e38 still round
    // to it. So 3.40282356e38 is taken, and 3.4028236e38 below is refused.
    ASSERT_TRUE(Json::FromJson("-3.40282356e38", f));  // still rounds to the largest float
    EXPECT_EQ(f, std::numeric_limits<float>::lowest());
    EXPECT_FALSE(Json::FromJson("3.4028236e38", f));
    // Still the value from the read before, as the refused one must not touch f.
    EXPECT_EQ(f, std::numeric_limits<float>::lowest());
}

TEST(JsonTest, ParseReportsErrorsWithoutThrowing) {
    // Content to recognise: a failed Parse must leave it as it is.
    nlohmann::json out = {{"kept", 1}};
    std::string error;
    EXPECT_FALSE(Json::Parse(R"({"a": tru})", out, &error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    EXPECT_EQ(out, (nlohmann::json{{"kept", 1}}));
    EXPECT_FALSE(Json::Parse("{\"a\": \"\xFF\"}", out));  // invalid UTF-8
    // Correct as JSON text, but beyond the range of a double, which ends near 1.8e308.
    EXPECT_FALSE(Json::Parse("1e400", out));

    ASSERT_TRUE(Json::Parse(R"( {"b": [1, 2.5, "x"], "a": null} )", out));
    // nlohmann::json keeps its members sorted by key, so a comes out before b although it was read
    // after it.
    EXPECT_EQ(Json::Dump(out), R"({"a":null,"b":[1,2.5,"x"]})");
}

TEST(JsonTest, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    nlohmann::ordered_json value = {{"name", std::string("bad\xFF")}};
    // The bytes EF BF BD are U+FFFD, the replacement character, put where the invalid byte was.
    EXPECT_EQ(Json::Dump(value), "{\"name\":\"bad\xEF\xBF\xBD\"}");
    // C3 opens a two-byte sequence that never ends, so a string cut off in the middle of a
    // character is covered too.
    EXPECT_EQ(Json::ToJson(std::string("\xC3")), "\"\xEF\xBF\xBD\"");
}

TEST(JsonTest, TryGetReadsOnlyPresentValuesOfTheRightType) {
    nlohmann::json object;
    ASSERT_TRUE(Json::Parse(R"({"level": 3, "speed": 2.5, "name": "x", "pos": {"x": 1}})", object));
    int level = 0;
    float speed = 0.0f;
    glm::vec2 pos{9.0f, 9.0f};
    EXPECT_TRUE(Json::TryGet(object, "level", level));
    EXPECT_EQ(level, 3);
    EXPECT_TRUE(Json::TryGet(object, "speed", speed));
    EXPECT_EQ(speed, 2.5f);
    EXPECT_TRUE(Json::TryGet(object, "pos", pos));
    // Only x is present, so y keeps its 9: a partial object fills in what it has and still counts
    // as read.
    EXPECT_EQ(pos, glm::vec2(1.0f, 9.0f));

    int untouched = -1;
    EXPECT_FALSE(Json::TryGet(object, "speed", untouched));  // a real is not an int
    EXPECT_FALSE(Json::TryGet(object, "name", untouched));
    EXPECT_FALSE(Json::TryGet(object, "missing", untouched));
    // Looking up a name in something that is not an object gives false, not an exception.
    EXPECT_FALSE(Json::TryGet(nlohmann::json::array({1}), "level", untouched));
    EXPECT_EQ(untouched, -1);
}

namespace {

// Nested(2) is "[[]]": arrays within arrays, each holding just the next one.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace

// Deep text is refused as it is reached, so nothing deep enough to overflow the stack when printed
// or freed is ever built.
TEST(JsonTest, ParseRefusesNestingBeyondTheCap) {
    nlohmann::json out = 5;
    std::string error;
    ASSERT_TRUE(Json::Parse(Nested(Json::kMaxDepth), out, &error)) << error;
    // Each level prints as one opening and one closing bracket, so the length proves that no level
    // was lost at exactly the cap.
    EXPECT_EQ(Json::Dump(out).size(), 2u * Json::kMaxDepth);
    for (size_t depth : {size_t(Json::kMaxDepth) + 1, size_t{20000}, size_t{1000000}}) {
        SCOPED_TRACE(depth);
        // Set anew for each depth, so the check for an untouched output does not rely on the round
        // before.
        out = 5;
        EXPECT_FALSE(Json::Parse(Nested(depth), out, &error));
        EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
        EXPECT_EQ(out, 5);
    }
    // The same cap must hold when the deep part sits inside an object, and when the text is read
    // into a record.
    const std::string deepObject = R"({"a":)" + Nested(100000) + "}";
    EXPECT_FALSE(Json::Parse(deepObject, out));
    PlayerProgress p;
    EXPECT_FALSE(Json::FromJson(R"({"UnlockedLevel":)" + Nested(100000) + "}", p));
}

TEST(JsonTest, SplitObjectFindsEveryMemberWithoutReadingItsValue) {
    std::vector<Json::Member> members;
    const std::string text =
        R"( { "a" : 1e400 , "b\u0021":{"x":[1,"]}"]}, "c":"q\"}", "d":true,"e" :[[[ ]]], "f":-0.5 } )";
    ASSERT_TRUE(Json::SplitObject(text, members));
    std::vector<std::pair<std::string, std::string>> found;
    for (const Json::Member& m : members)
        found.emplace_back(m.key, std::string(m.valueText));
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"a", "1e400"},
                                                                       {"b!", R"({"x":[1,"]}"]})"},
                                                                       {"c", R"("q\"}")"},
                                                                       {"d", "true"},
                                                                       {"e", "[[[ ]]]"},
                                                                       {"f", "-0.5"}}));
    ASSERT_TRUE(Json::SplitObject("{}", members));
    EXPECT_TRUE(members.empty());
    // A key that is not valid UTF-8 does not spoil the split: the member is still listed, with
    // keyRead false and its raw text, quotes included, in keyText.
    ASSERT_TRUE(Json::SplitObject("{\"\xFF\": 1}", members));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_FALSE(members[0].keyRead);
    EXPECT_EQ(members[0].keyText, "\"\xFF\"");

    // Covers text that is empty, not an object, cut off at various points, badly separated, closed
    // with the wrong bracket, or followed by something after the last brace.
    for (const char* broken :
         {"", "[1]", "\"a\"", "{", R"({"a")", R"({"a":})", R"({"a":1,})", R"({"a":1 "b":2})",
          R"({"a":[1,2})", R"({"a":"x)", R"({a:1})", R"({"a":1}x)"}) {
        SCOPED_TRACE(broken);
        std::string error;
        // One blank member in the list makes both clearing it and adding to it visible in the
        // size.
        members = {Json::Member{}};
        EXPECT_FALSE(Json::SplitObject(broken, members, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(members.size(), 1u) << "untouched";
    }
}

TEST(JsonTest, LogQuotesAreShortWhateverTheValue) {
    EXPECT_EQ(Json::Excerpt("abc"), "'abc'");
    // The length is given by hand. The line break and the invalid byte each become a question
    // mark, so a quote stays on one line of the log.
    EXPECT_EQ(Json::Excerpt(std::string("a\nb\xFF", 4)), "'a?b?'");
    const std::string huge(50u << 20, 'x');
    // 50 << 20 is 52428800: the excerpt shows only the first 3 bytes but gives the full size.
    EXPECT_EQ(Json::Excerpt(huge, 3), "'xxx'... (52428800 bytes)");
    EXPECT_LT(Json::Excerpt(huge).size(), 100u);

    nlohmann::json array = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i)
        array.push_back(i);
    EXPECT_EQ(Json::Describe(array), "an array of 100000 items");
    EXPECT_EQ(Json::Describe(nlohmann::json{{"a", 1}}), "an object of 1 members");
    // A string is described by its excerpt with 11 more characters, so the length stays bounded
    // however long the string is.
    EXPECT_EQ(Json::Describe(nlohmann::json(huge)).size(), Json::Excerpt(huge).size() + 11);
    EXPECT_EQ(Json::Describe(nlohmann::json(2.5)), "2.5");
    EXPECT_EQ(Json::Describe(nlohmann::json(nullptr)), "null");
}

// Stored records: one member that does not read costs only itself.
TEST(JsonTest, ReadEachFieldTakesWhatReadsAndNamesTheRest) {
    struct Case {
        const char* text;
        int level, attempts;
        std::vector<std::string> unread;
    };
    // More lenient than FromJson for integers: 7.0 and -3e0 are taken as 7 and -3 because they are
    // whole and in range. 7.5 is not whole and 2147483648.0 is one too large, so these members
    // keep their default of 1 and are named in unread.
    const Case cases[] = {
        {R"({"UnlockedLevel":7,"TimePlayedPerLevel":3})", 7, 3, {}},
        {R"({"UnlockedLevel":7.0,"TimePlayedPerLevel":-3e0})", 7, -3, {}},
        {R"({"UnlockedLevel":-2147483648.0})", INT_MIN, 1, {}},
        {R"({"UnlockedLevel":2147483648.0,"TimePlayedPerLevel":3})", 1, 3, {"UnlockedLevel"}},
        {R"({"UnlockedLevel":7.5,"TimePlayedPerLevel":"3"})",
         1,
         1,
         {"UnlockedLevel", "TimePlayedPerLevel"}},
        {R"({"SaveName":5,"UnlockedLevel":null,"TimePlayedPerLevel":4})",
         1,
         4,
         {"SaveName", "UnlockedLevel"}},
        {R"({"Unknown":[1],"TimePlayedPerLevel":4})", 1, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json json;
        ASSERT_TRUE(Json::Parse(c.text, json));
        PlayerProgress p;
        std::vector<std::string> unread;
        // True even when members did not read; those are reported by name only, and the good ones
        // beside them are still taken.
        ASSERT_TRUE(Json::ReadEachField(json, p, unread));
        EXPECT_EQ(p.UnlockedLevel, c.level);
        EXPECT_EQ(p.TimePlayedPerLevel, c.attempts);
        // The default in each of the cases: absent in most, and a number that is refused in one.
        EXPECT_EQ(p.SaveName, "PlayerProgress");
        // Unknown members, as in the last case, are not reported.
        EXPECT_EQ(unread, c.unread);
    }
    PlayerProgress p;
    std::vector<std::string> unread;
    // False is kept for a value that is not an object at all, where there are no members to try.
    EXPECT_FALSE(Json::ReadEachField(nlohmann::json::array(), p, unread));
}
