/*
 * Checks how StageData turns a stage into JSON text and back. A good stage must survive the round
 * trip unchanged, and a bad road or object entry must reject the whole text while the target keeps
 * its old contents. The end segment is treated more gently: damage there falls back to defaults,
 * is listed separately, and the read still succeeds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/StageData.h"

namespace {

TEST(StageDataTest, WritesAndReadsBackTheAssetWithGapsAsNull) {
    StageData stage;
    // An empty segment name stands for a gap in the road. It is written as null and must come back
    // as an empty string, while its length of 8 is kept.
    stage._roadSegments = {{"RoadSegments/Straight", 30}, {"", 8}, {"RoadSegments/LeftHole", 20}};
    // 12.5 has an exact float value but 0.1 does not, so the expected text also pins that it is
    // written as 0.1 without extra digits.
    stage.EndSegment = {"EndSegments/Boss", 12.5f, 0.1f};
    stage.stageObjectsDataList = {{"MultiplierGate", R"({"Value":2.0})"}};

    // The comparison is on the exact text, so compact spacing and the order of members are part of
    // what is checked.
    const std::string text = stage.ToJsonText(-1);
    EXPECT_EQ(
        text,
        R"({"stageObjectsDataList":[{"ObjectID":"MultiplierGate","ObjectData":"{\"Value\":2.0}"}],)"
        R"("_roadSegments":[{"Segment":"RoadSegments/Straight","Length":30},{"Segment":null,"Length":8},)"
        R"({"Segment":"RoadSegments/LeftHole","Length":20}],)"
        R"("EndSegment":{"Segment":"EndSegments/Boss","BossSurviveTime":12.5,"BossTimeBetweenAttack":0.1}})");
    StageData read;
    ASSERT_TRUE(StageData::Parse(text, read));
    EXPECT_EQ(read, stage);

    // Members left out keep their defaults; members nobody knows are ignored.
    StageData sparse;
    ASSERT_TRUE(StageData::Parse(R"({"_roadSegments":[{"Length":5}],"Comment":"x"})", sparse));
    ASSERT_EQ(sparse._roadSegments.size(), 1u);
    EXPECT_EQ(sparse._roadSegments[0], (RoadSegment{"", 5}));
    EXPECT_TRUE(sparse.stageObjectsDataList.empty());
    EXPECT_EQ(sparse.EndSegment, EndLevelSegment{});
}

TEST(StageDataTest, AMalformedAssetFailsWholeNamingTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The first two texts fail as whole documents, so no field is named. The others expect the
    // path down to the bad value, with indexes counted from 0: a Length of 1.5 in the second
    // segment gives _roadSegments[1].Length.
    const Case cases[] = {
        {"{not json", ""},
        {"[]", ""},
        {R"({"_roadSegments": {}})", "_roadSegments"},
        {R"({"_roadSegments": [7]})", "_roadSegments[0]"},
        {R"({"_roadSegments": [{"Length": 1}, {"Length": 1.5}]})", "_roadSegments[1].Length"},
        {R"({"_roadSegments": [{"Segment": 3, "Length": 1}]})", "_roadSegments[0].Segment"},
        {R"({"stageObjectsDataList": [{"ObjectID": "Gate", "ObjectData": {}}]})",
         "stageObjectsDataList[0].ObjectData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StageData stage;
        // The target starts with a recognisable road, so a half-finished read would show up as a
        // difference from the copy.
        stage._roadSegments = {{"RoadSegments/Straight", 99}};
        const StageData before = stage;
        StageDataError error;
        EXPECT_FALSE(StageData::Parse(c.text, stage, &error));
        EXPECT_EQ(error.field, c.field);
        EXPECT_FALSE(error.reason.empty());
        EXPECT_EQ(stage, before) << "a failed read leaves the stage as it was";
    }
}

// One bad member of the end segment costs only itself: the road and the objects still read.
TEST(StageDataTest, ADamagedEndSegmentKeepsItsDefaultsAndTheStageReads) {
    struct Case {
        const char* end;
        const char* segment;
        float surviveTime;
        float timeBetweenAttack;
        std::vector<std::string> damaged;
    };
    const std::vector<Case> cases = {
        {R"({"Segment": "EndSegments/Boss", "BossSurviveTime": "long", "BossTimeBetweenAttack": 2})",
         "EndSegments/Boss",
         0.0f,
         2.0f,
         {"EndSegment.BossSurviveTime"}},
        {R"({"Segment": 4, "BossSurviveTime": 9, "BossTimeBetweenAttack": [1]})",
         "",
         9.0f,
         0.0f,
         {"EndSegment.Segment", "EndSegment.BossTimeBetweenAttack"}},
        {R"("EndSegments/Boss")", "", 0.0f, 0.0f, {"EndSegment"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        const std::string text =
            std::string(R"({"_roadSegments": [{"Segment": "RoadSegments/Straight", "Length": 30}],)"
                        R"( "EndSegment": )") +
            c.end + "}";
        StageData stage;
        std::vector<StageDataError> damaged;
        // Damage to the end segment arrives through the fourth argument, while the result stays
        // true.
        ASSERT_TRUE(StageData::Parse(text, stage, nullptr, &damaged));
        EXPECT_EQ(stage._roadSegments.size(), 1u);
        EXPECT_EQ(stage.EndSegment.Segment, c.segment);
        EXPECT_EQ(stage.EndSegment.BossSurviveTime, c.surviveTime);
        EXPECT_EQ(stage.EndSegment.BossTimeBetweenAttack, c.timeBetweenAttack);
        std::vector<std::string> fields;
        for (const StageDataError& d : damaged) {
            fields.push_back(d.field);
            EXPECT_FALSE(d.reason.empty());
        }
        // Comparing whole vectors checks order and count too, so an extra report fails as surely
        // as a lost one.
        EXPECT_EQ(fields, c.damaged);
    }
}

}  // namespace
