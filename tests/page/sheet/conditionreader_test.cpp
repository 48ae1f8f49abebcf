/*
 * Checks how ReadCondition combines bracketed parts with "and", "or" and "not" when the truth of
 * each leaf comes from a callback. Recorder is that callback: it answers from the leaf's own text
 * and logs what it was given. Read runs one condition through a new Recorder and turns the
 * optional Truth into a word, so that tests can compare plain strings. The test of leaf text calls
 * ReadCondition directly instead, because it needs the log and not the result.
 */
#include "sheet/conditionreader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Leaves name their value: (yes), (no), (maybe); a function is unknown, and the test
// records every leaf it is asked about.
struct Recorder {
    // Grows by "function[inside]" per call, in the order of the calls, and is not cleared, so a
    // second condition needs a new Recorder.
    std::string asked;
    Truth operator()(const ConditionLeaf &leaf)
    {
        asked += std::string(leaf.function) + "[" + std::string(leaf.inside) + "]";
        // Comes before the look at the inside, so a function stays unknown even around "yes":
        // "not(yes)" without a space arrives as the function "not" and gives "unknown", where "not
        // (yes)" gives "false".
        if (!leaf.function.empty())
            return Truth::Unknown;
        if (leaf.inside == "yes")
            return Truth::True;
        // Unknown covers "maybe" and also any other text, such as "color" or a quoted string.
        return leaf.inside == "no" ? Truth::False : Truth::Unknown;
    }
};

std::string Read(std::string_view text, Joining joining = Joining::AndOrOr)
{
    Recorder recorder;
    // The lambda holds the recorder by reference, so what a leaf adds to the log lands in this
    // object and not in a copy.
    const std::optional<Truth> result = ReadCondition(
        text, [&recorder](const ConditionLeaf &leaf) { return recorder(leaf); }, joining);
    // No value means that the text is not a condition, which is kept apart from Truth::Unknown, a
    // well-formed condition whose answer is open.
    if (!result)
        return "invalid";
    return *result == Truth::True ? "true" : *result == Truth::False ? "false" : "unknown";
}

// One false part settles an "and" and one true part settles an "or", whatever an unknown part
// might be: "(no) and (maybe)" is false and "(yes) or (maybe)" true. Where nothing settles it, the
// unknown stays, also under "not". Mixing "and" with "or" at one level is invalid, while brackets
// around one of them make it valid.
TEST(ReadCondition, JoinsPartsAsThreeValuedLogic)
{
    // In the row with the escape, \64 is the letter d and the first space after it ends the
    // escape. The second space is the real one that parts "and" from the bracket; without it the
    // two would read as a function named "and".
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"(yes)", "true"},
        {"not (yes)", "false"},
        {"NOT (maybe)", "unknown"},
        {"(yes) and (maybe)", "unknown"},
        {"(no) and (maybe)", "false"},
        {"(yes) or (maybe)", "true"},
        {"(no) or (maybe)", "unknown"},
        {"(no) or (no) or (yes)", "true"},
        {"((yes) and (no)) or (yes)", "true"},
        {"( not (no) )", "true"},
        {"(yes) and (yes) or (yes)", "invalid"},
        {"not (yes) and (yes)", "invalid"},
        {"not(yes)", "unknown"}, // a function, which only the leaf test knows
        {"(yes) andnot (yes)", "invalid"},
        {"yes", "invalid"},
        {"", "invalid"},
        {"(yes", "true"}, // closed at the end, as CSS closes a bracket
        {"selector(a) or (yes)", "true"},
        {"(\")\") and (yes)", "unknown"}, // the string's bracket closes nothing
        {"(yes) an\\64  (yes)", "true"},
        {"not/**/(no)", "true"},
        {"(no)/**/or/**/(yes)", "true"},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(Read(testCase.text), testCase.expected) << testCase.text;
}

// Both joinings accept "and" and "not"; the difference is "or", which makes the whole condition
// invalid here even though its first part is true.
TEST(ReadCondition, WithoutOrRefusesIt)
{
    EXPECT_EQ(Read("(yes) and (yes)", Joining::AndOnly), "true");
    EXPECT_EQ(Read("(yes) or (yes)", Joining::AndOnly), "invalid");
    EXPECT_EQ(Read("not (no)", Joining::AndOnly), "true");
}

TEST(ReadCondition, GivesLeavesTheirFunctionAndTrimmedText)
{
    Recorder recorder;
    // \79 is the letter y and the space after it belongs to the escape, so the name reads "style".
    // The double brackets are a group around a leaf, so the leaf is the inner "yes" and not "( yes
    // )".
    ReadCondition("st\\79 le( --a: b ) and ( color ) and (( yes ))",
                  [&recorder](const ConditionLeaf &leaf) { return recorder(leaf); });
    // Spaces at the ends are gone but the one inside "--a: b" stays. The first two leaves are
    // unknown, and the third is still asked.
    EXPECT_EQ(recorder.asked, "style[--a: b][color][yes]");
}

// The brackets balance, so depth is the one unusual thing about this text. Ten thousand levels
// would cost a reader that calls itself for each level a great deal of stack.
TEST(ReadCondition, DeepNestingIsBoundedAndRead)
{
    std::string text;
    for (int level = 0; level < 10000; ++level)
        text += "(";
    text += "yes";
    for (int level = 0; level < 10000; ++level)
        text += ")";
    // Read to the bottom, the brackets around "yes" would give "true". "unknown" shows that the
    // depth limit gives up on the answer without calling the condition invalid.
    EXPECT_EQ(Read(text), "unknown");
}

} // namespace
