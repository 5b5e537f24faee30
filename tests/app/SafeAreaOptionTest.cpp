// --safe-area: what reads as the insets of a notch and bars, and what the game refuses to start
// with.
#include "app/SafeAreaOption.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/ProgramRun.h"

namespace {

// Calls ParseSafeArea directly, without starting the game. A row with nullopt is a text that must
// be turned down as a whole, not read in part.
TEST(SafeAreaOption, ReadsFourWholePixelCountsAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<ScreenInsets> insets;
    };
    // The upper bound lies between two rows: 4096 reads and 4097 does not. 99999999999 is past the
    // range of a 32-bit int, so a count that wrapped around would show up here.
    const Case cases[] = {
        {"0,120,0,60", ScreenInsets{0, 120, 0, 60}},
        {"0,0,0,0", ScreenInsets{}},
        {"4096,1,2,3", ScreenInsets{4096, 1, 2, 3}},
        {"007,0,0,0", ScreenInsets{7, 0, 0, 0}},
        {"", std::nullopt},
        {"0,120,0", std::nullopt},
        {"0,120,0,60,5", std::nullopt},
        {"0,120,0,60,", std::nullopt},
        {",0,120,0", std::nullopt},
        {"0,,120,0", std::nullopt},
        {"-1,0,0,0", std::nullopt},
        {"+1,0,0,0", std::nullopt},
        {"0, 120,0,60", std::nullopt},
        {"0,120,0,60 ", std::nullopt},
        {"0.5,0,0,0", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"4097,0,0,0", std::nullopt},
        {"99999999999,0,0,0", std::nullopt},
        {"0x10,0,0,0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSafeArea(c.text), c.insets) << '"' << c.text << '"';
}

TEST(SafeAreaOption, ABadValueStopsTheGameWithCodeTwoAndSaysWhy) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The first row fails on its form, with three counts for four. The other two read well but use
    // up the screen: 1000 + 920 is the whole height of 1920, and 200 + 200 the whole width of 400.
    const Case cases[] = {
        {"--headless --safe-area 0,120,0", "--safe-area: expected L,T,R,B"},
        {"--headless --safe-area 0,1000,0,920", "leaves nothing of a 1080x1920 screen"},
        {"--window 400x600 --safe-area 200,0,200,0", "leaves nothing of a 400x600 screen"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(STICKFOLK_BINARY, c.args);
        // A run stopped at the time limit gives 124 or 137, so 2 also shows that the game ended by
        // itself.
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
}

}  // namespace
