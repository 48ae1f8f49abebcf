/*
 * Checks that SupportsMatches answers CSS feature conditions as the browser does. A row pairs a
 * condition with the recorded answer, and one parameterised test passes the condition in and
 * compares the two booleans. The Grammar table varies how terms are joined and nested, while the
 * Values table keeps to a single term and varies its value. Rows share no state, so their order
 * has no meaning.
 */
#include "sheet/supportscondition.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SupportsCase {
    const char *name;
    const char *condition;
    bool chromium; // what Chromium 156's CSS.supports() answered
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SupportsCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const SupportsCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class SupportsConditions : public testing::TestWithParam<SupportsCase> {};

TEST_P(SupportsConditions, AnswerAsChromium)
{
    // The condition is added to the message because the test's own name holds only the row's
    // label.
    EXPECT_EQ(SupportsMatches(GetParam().condition), GetParam().chromium) << GetParam().condition;
}

// GoogleTest accepts only letters, digits and underscores here, and a name may not repeat within
// one instantiation.
const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

} // namespace

// An unknown term counts as false without spoiling the rest, so "(color: red) or (foo)" still
// holds. A keyword written against its bracket is a function instead: "not(display: nonsense)" is
// false although the spaced form is true. Mixing "and" with "or" at one level fails the whole
// condition, even where each term would hold.
INSTANTIATE_TEST_SUITE_P(
    Grammar, SupportsConditions,
    testing::Values(
        SupportsCase{"not_in_parentheses_inside_and", "(display: flex) and (not (display: nonsense))", true},
        SupportsCase{"not_in_parentheses_alone", "(not (display: nonsense))", true},
        SupportsCase{"condition_in_parentheses", "((display: nonsense) or (display: flex))", true},
        SupportsCase{"double_parentheses", "((display: flex))", true},
        SupportsCase{"or_in_parentheses_inside_and", "(display: flex) and ((color: red) or (foo))", true},
        SupportsCase{"keywords_any_case", "NOT (display: nonsense)", true},
        SupportsCase{"tab_after_not", "not\t(display: nonsense)", true},
        SupportsCase{"no_space_before_and", "(display: flex)and (display: flex)", true},
        SupportsCase{"not_as_a_function_is_unknown", "not(display: nonsense)", false},
        SupportsCase{"and_as_a_function_is_no_keyword", "(display: flex) and(display: block)", false},
        SupportsCase{"and_mixed_with_or", "(display: flex) or (not (display: nonsense)) and (display: grid)",
                     false},
        SupportsCase{"unknown_term_is_false", "(foo bar)", false},
        SupportsCase{"unknown_term_in_and", "(display: flex) and (foo bar)", false},
        SupportsCase{"unknown_property", "(foo: bar)", false}),
    Name);

// The expectations follow the browser's answers, so run-in and masonry are false. A var() value is
// accepted whatever it may later resolve to, and "!important" is allowed after a value, even with
// a space behind the "!".
INSTANTIATE_TEST_SUITE_P(
    Values, SupportsConditions,
    testing::Values(SupportsCase{"display_nonsense", "(display: nonsense)", false},
                    SupportsCase{"display_empty", "(display:)", false},
                    SupportsCase{"display_any_case", "(display: FLEX)", true},
                    SupportsCase{"display_outer_and_inner", "(display: inline flex)", true},
                    SupportsCase{"display_block_math", "(display: block math)", true},
                    SupportsCase{"display_list_item_with_outer_and_flow", "(display: list-item inline flow)",
                                 true},
                    SupportsCase{"display_list_item_with_table", "(display: list-item table)", false},
                    SupportsCase{"display_outer_twice", "(display: block block)", false},
                    SupportsCase{"display_inner_twice", "(display: flex flex)", false},
                    SupportsCase{"display_prefixed_box", "(display: -webkit-box)", true},
                    SupportsCase{"display_run_in", "(display: run-in)", false},
                    SupportsCase{"display_masonry", "(display: masonry)", false},
                    SupportsCase{"display_inline_list_item", "(display: inline-list-item)", false},
                    SupportsCase{"display_wide_keyword", "(display: revert-layer)", true},
                    SupportsCase{"display_variable", "(display: var(--x))", true},
                    SupportsCase{"display_important", "(display: flex !important)", true},
                    SupportsCase{"colour_important", "(color: red ! important)", true},
                    SupportsCase{"colour_nonsense", "(color: nonsense)", false},
                    SupportsCase{"position_sticky", "(position: sticky)", true},
                    SupportsCase{"position_prefixed_sticky", "(position: -webkit-sticky)", false},
                    SupportsCase{"float_logical", "(float: inline-start)", true},
                    SupportsCase{"visibility_nonsense", "(visibility: nonsense)", false}),
    Name);
