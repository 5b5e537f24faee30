/*
 * Checks how TextBlock::Fit wraps a text to a width and a number of lines, with one table of
 * inputs and exact results.
 */
#include "utils/TextBlock.h"

#include <gtest/gtest.h>

namespace {

using Kestrelway::Utils::TextBlock;

TEST(TextBlock, BreaksBetweenWordsInsideLongOnesAndCutsWhatDoesNotFit) {
    struct Case {
        const char* text;
        size_t width;
        size_t lines;
        const char* expected;
    };
    // A 0 lifts that limit. Runs of blanks inside a line become one space, and empty lines at the
    // end are dropped before the lines are counted. The dots count towards the width: at width 5
    // the second line keeps two letters, "tw...".
    const Case cases[] = {
        {"no limits at all", 0, 0, "no limits at all"},
        {"the road ends here", 8, 0, "the road\nends\nhere"},
        {"a  b\tc", 10, 0, "a b c"},
        {"crowd\nof stickmen", 0, 0, "crowd\nof stickmen"},
        {"one\n\nthree", 10, 0, "one\n\nthree"},
        {"trailing ends\n\n  \n", 20, 2, "trailing ends"},
        {"abcdefghij", 4, 0, "abcd\nefgh\nij"},
        {"ab abcdefghij", 4, 0, "ab\nabcd\nefgh\nij"},
        {"one two three four", 5, 2, "one\ntw..."},
        {"one two three four", 9, 2, "one two\nthree..."},
        {"exactly two lines", 8, 2, "exactly\ntwo..."},
        {"exactly two", 8, 2, "exactly\ntwo"},
        // Characters, not bytes: a line of three holds three accented letters.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, 0, "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9"},
        {"", 5, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBlock::Fit(c.text, c.width, c.lines), c.expected) << c.text;
}

}  // namespace
