/*
 * Checks small helpers that read lists and dictionaries, mark up text, change vectors and colours,
 * and shuffle. The reading helpers answer a bad index or key with a fallback value and, if asked,
 * an error line, so both have to be checked. An ErrorLines object gathers those lines from the
 * application's log while it is in scope; where it is declared decides which calls it hears.
 */
#include "utils/CommonFunctions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/Application.h"

using Kestrelway::Utils::CommonFunctions;

namespace {

// The error lines logged while it lives.
class ErrorLines {
public:
    // The console is turned off so that errors provoked on purpose do not clutter the test output;
    // the earlier setting is kept for the destructor.
    ErrorLines() {
        wasOn_ = Debug::consoleOutput();
        Debug::SetConsoleOutput(false);
        Application::logMessageReceived.AddListener(listener_);
    }
    // The listener writes into this object through its captured pointer, so it must be gone from
    // the log before the object is. The console returns to what it was, which need not be on.
    ~ErrorLines() {
        Application::logMessageReceived.RemoveListener(listener_);
        Debug::SetConsoleOutput(wasOn_);
    }
    std::vector<std::string> lines;

private:
    bool wasOn_ = true;
    // Held as a member so that the destructor can hand back the same callback that the constructor
    // added.
    Callback<const std::string&, const std::string&, LogType> listener_{
        [this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) lines.push_back(message);
        }};
};

}  // namespace

TEST(CommonFunctionsTest, OutOfRangeReadsAnswerTheNearestEndOrTheDefault) {
    const std::vector<int> three{10, 20, 30};
    const std::vector<int> none;
    struct Case {
        const std::vector<int>* list;
        int index;
        int expected;
        bool error;
    };
    // With three elements, index 3 is the first one past the end and reads the last, 30, as 5
    // does; -1 reads the first, 10. An empty list has no nearest end, so index 0 gives the default
    // 99.
    const Case cases[] = {
        {&three, 1, 20, false}, {&three, 5, 30, true}, {&three, 3, 30, true},
        {&three, -1, 10, true}, {&none, 0, 99, true},
    };
    for (const Case& c : cases) {
        // A new collector for each case, so the count starts from zero.
        ErrorLines errors;
        EXPECT_EQ(CommonFunctions::GetIndexOrHighest(*c.list, c.index, true, 99), c.expected)
            << c.index;
        // Fatal, because the next check reads lines[0], which must exist.
        ASSERT_EQ(errors.lines.size(), c.error ? 1u : 0u) << c.index;
        if (c.error) {
            EXPECT_EQ(errors.lines[0],
                      "Error: array out of bound, index " + std::to_string(c.index));
        }
    }
    // With the flag false the index is still brought into range, 7 to the last element, but
    // nothing is logged.
    ErrorLines quiet;
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(three, 7, false), 30);
    EXPECT_TRUE(quiet.lines.empty());
    const std::array<int, 2> pair{1, 2};
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(pair, 4, false), 2);
}

TEST(CommonFunctionsTest, OneBasedAccessReportsZero) {
    const std::vector<std::string> names{"a", "b", "c"};
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(names, 1), "a");
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(names, 3), "c");
    ErrorLines errors;
    // Position 0 becomes index -1, and the message names that shifted index, not the 0 that was
    // passed.
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(names, 0), "a");
    EXPECT_EQ(errors.lines, std::vector<std::string>{"Error: array out of bound, index -1"});
}

TEST(CommonFunctionsTest, MissingDictionaryKeyAnswersTheDefault) {
    const std::map<int, std::string> dict{{1, "one"}};
    EXPECT_EQ(CommonFunctions::GetDict(dict, 1, true), "one");
    ErrorLines errors;
    EXPECT_EQ(CommonFunctions::GetDict(dict, 7, false), "");
    // Checked between the two lookups, because the same collector hears the second one, which does
    // log.
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(CommonFunctions::GetDict(dict, 7, true), "");
    EXPECT_EQ(errors.lines, std::vector<std::string>{"Error: dictionary does not contain index 7"});
}

TEST(CommonFunctionsTest, TextAndVectorHelpers) {
    EXPECT_EQ(CommonFunctions::HighlightText("Tap [here]", "red"), "Tap <color=red>here</color>");
    EXPECT_EQ(CommonFunctions::HighlightText("[a] and [b]", "#fff"),
              "<color=#fff>a</color> and <color=#fff>b</color>");
    EXPECT_NEAR(CommonFunctions::GetAngle360({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-3f);
    // A quarter turn the other way reads as 270, not -90.
    EXPECT_NEAR(CommonFunctions::GetAngle360({0, 0, 1}, {-1, 0, 0}), 270.0f, 1e-3f);
    // A zero vector has no direction, and the answer is 0 instead of a NaN.
    EXPECT_EQ(CommonFunctions::GetAngle360({0, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_EQ(CommonFunctions::YToZ({2.0f, 3.0f}), Vector3(2.0f, 0.0f, 3.0f));
    EXPECT_EQ(CommonFunctions::SetY(Vector3(1.0f, 2.0f, 3.0f), 9.0f), Vector3(1.0f, 9.0f, 3.0f));
    // The alpha comes from the first colour and the rest from the second: 0.4 is kept while red
    // goes from 0.1 to 1.
    const Color c = CommonFunctions::SetColorKeepAlpha({0.1f, 0.2f, 0.3f, 0.4f}, Color::white());
    EXPECT_EQ(c.a, 0.4f);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(CommonFunctions::SetAlpha(Color::white(), 0.25f).a, 0.25f);
}

TEST(CommonFunctionsTest, ShuffleKeepsTheElementsAndFollowsItsGenerator) {
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    // Two generators with the same seed must give the same order, which shows that the shuffle
    // draws from the one it is given.
    std::mt19937 ga(7), gb(7);
    CommonFunctions::Shuffle(a, &ga);
    CommonFunctions::Shuffle(b, &gb);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    // Without this a shuffle that did nothing would pass the checks above.
    EXPECT_NE(a, expected);

    const std::map<std::string, int> dict{{"a", 1}, {"b", 2}, {"c", 3}};
    // No generator is passed, so the order can't be foretold; the pairs are sorted before they are
    // compared.
    auto pairs = CommonFunctions::Shuffle(dict);
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"c", 3}}));
}
