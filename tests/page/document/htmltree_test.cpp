/*
 * Checks the element trees that HtmlTree::Build makes from page text. One test runs the html5lib
 * tree-construction cases on the disk through ReadCases and ElementLines and compares the trees as
 * text; the others build pages written here and need no files. Those look at the source ranges a
 * node keeps for its tags and attributes, and at the shape of the tree when elements nest or
 * repeat by the thousand. Nodes are indices into one tree, followed through parent, firstChild and
 * nextSibling until the document or NoHtmlNode is reached.
 */
#include "document/htmltree.h"
#include "html5libtrees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(HtmlTree, BuildsTheTreesOfHtml5libTreeConstructionTests)
{
    const std::filesystem::path folder = std::filesystem::path(HTML5LIB_TESTS) / "tree-construction";
    // A missing folder skips the test instead of failing it. The check has to come first, because
    // the directory iterator in TreeConstructionFiles throws when the folder is not there.
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << folder << " is absent: the html5lib tests lie beside the project in ../shared";
    int total = 0;
    int passed = 0;
    int bearing = 0;
    std::map<std::string, int> failuresByFile;
    for (const std::filesystem::path &file : TreeConstructionFiles(folder)) {
        for (const TreeCase &treeCase : ReadCases(file)) {
            const std::string actual = ElementLines(HtmlTree::Build(treeCase.data, treeCase.scripting));
            ++total;
            bearing += treeCase.bearsOnColours ? 1 : 0;
            if (actual == treeCase.expected) {
                ++passed;
                continue;
            }
            // Every difference is counted by file, but only a case that bears on the colours fails
            // the test. The others show up in the printed summary alone, so read it after changing
            // the tree builder.
            ++failuresByFile[treeCase.file];
            if (treeCase.bearsOnColours)
                ADD_FAILURE() << treeCase.file << " case " << treeCase.number << "\n#data\n"
                              << treeCase.data << "\n#expected\n"
                              << treeCase.expected << "#actual\n"
                              << actual;
        }
    }
    std::cout << "html5lib tree construction, element trees: " << passed << " of " << total << " pass ("
              << bearing << " bear on html, body and a, and must)\n";
    for (const auto &[file, failures] : failuresByFile)
        std::cout << "  " << file << ": " << failures << " differ\n";
    // With no cases read there would be no failures either; this keeps an empty folder from
    // passing as a success.
    EXPECT_GT(total, 1000) << "the .dat files were not read";
}

// Where each part of an element stands in the page, by the first element of a name.
struct RangeCase {
    const char *name;
    std::string page;
    std::string element;
    std::string startTag; // as written; empty where HTML implied the element
    std::string endTag;
    std::string attributeSource; // the first attribute's name and value as written, "name=value"
    std::string attribute;       // and as the tree holds them
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RangeCase.
void PrintTo(const RangeCase &rangeCase, std::ostream *stream)
{
    *stream << rangeCase.name;
}

class HtmlTreeRanges : public testing::TestWithParam<RangeCase> {};

// Gives the lowest index with that name, or NoHtmlNode. For the misnested b in the cases below,
// that is the element made from the tag and not the copy inside the paragraph.
std::uint32_t FirstElement(const HtmlTree &tree, std::string_view name)
{
    for (std::uint32_t index = 0; index < tree.size(); ++index)
        if (tree.name(index) == name)
            return index;
    return NoHtmlNode;
}

TEST_P(HtmlTreeRanges, KeepWhereTagsAndAttributesStand)
{
    const RangeCase &rangeCase = GetParam();
    const HtmlTree tree = HtmlTree::Build(rangeCase.page);
    const std::uint32_t element = FirstElement(tree, rangeCase.element);
    ASSERT_NE(element, NoHtmlNode);
    const HtmlNode &node = tree.node(element);
    // A range is half open, so its length is end minus begin, and an element without a tag has an
    // empty range that gives an empty string.
    const auto written = [&](HtmlSourceRange range) {
        return rangeCase.page.substr(range.begin, range.end - range.begin);
    };
    EXPECT_EQ(written(node.startTag), rangeCase.startTag);
    EXPECT_EQ(written(node.endTag), rangeCase.endTag);
    // Both stay empty for an element without attributes, as the cases with empty strings expect.
    // The equals sign is added here, which is why the attribute without a value reads "disabled=".
    std::string source;
    std::string held;
    if (node.firstAttribute != NoHtmlNode) {
        const HtmlAttribute &attribute = tree.attribute(node.firstAttribute);
        source = written(attribute.nameSource) + "=" + written(attribute.valueSource);
        held = std::string(tree.text(attribute.name)) + "=" + std::string(tree.text(attribute.value));
    }
    EXPECT_EQ(source, rangeCase.attributeSource);
    EXPECT_EQ(held, rangeCase.attribute);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, HtmlTreeRanges,
    testing::Values(RangeCase{"quoted_value", R"(<body bgcolor="#FF0000">x</body>)", "body",
                              R"(<body bgcolor="#FF0000">)", "</body>", "bgcolor=#FF0000", "bgcolor=#FF0000"},
                    RangeCase{"upper_case_name_lowered_in_the_tree", "<P CLASS=Note>x</P>", "p",
                              "<P CLASS=Note>", "</P>", "CLASS=Note", "class=Note"},
                    RangeCase{"value_less_attribute", "<input disabled>", "input", "<input disabled>", "",
                              "disabled=", "disabled="},
                    RangeCase{"reference_decoded_in_the_tree_only", R"(<a title="&amp;x">y</a>)", "a",
                              R"(<a title="&amp;x">)", "</a>", "title=&amp;x", "title=&x"},
                    RangeCase{"svg_name_spelled_as_svg_spells_it", R"(<svg viewbox="0 0 1 1"></svg>)", "svg",
                              R"(<svg viewbox="0 0 1 1">)", "</svg>", "viewbox=0 0 1 1", "viewBox=0 0 1 1"},
                    RangeCase{"implied_body_has_no_tags", "<p>x", "body", "", "", "", ""},
                    RangeCase{"later_body_tag_is_an_implied_bodys", "<p>x<body text=red>", "body",
                              "<body text=red>", "", "text=red", "text=red"},
                    RangeCase{"first_body_tag_kept_when_a_second_adds", "<body a=1>x<body a=2 b=3>", "body",
                              "<body a=1>", "", "a=1", "a=1"},
                    RangeCase{"paragraph_closed_by_the_next_has_no_end_tag", "<p>one<p>two</p>", "p", "<p>",
                              "", "", ""},
                    RangeCase{"misnested_end_tag_goes_to_the_copy_it_closes", "<b>1<p>2</b>3</p>", "b", "<b>",
                              "", "", ""}),
    [](const auto &rangeCase) { return std::string(rangeCase.param.name); });

// Depth and breadth that would go quadratic or overflow a stack if the tree were walked or
// built recursively or with searches from the root.
TEST(HtmlTree, BuildsDeepAndHostileNesting)
{
    constexpr int Count = 100000;
    std::string divs;
    for (int index = 0; index < Count; ++index)
        divs += "<div>";
    divs += "x";
    const HtmlTree deep = HtmlTree::Build(divs);
    // Text makes no node, only the hasText mark, so the last index is the innermost div and not
    // the x.
    std::uint32_t innermost = static_cast<std::uint32_t>(deep.size() - 1);
    EXPECT_TRUE(deep.node(innermost).hasText);
    int depth = 0;
    for (std::uint32_t node = innermost; node != HtmlTree::Document; node = deep.node(node).parent)
        ++depth;
    EXPECT_EQ(depth, 513); // the divs in body in html, no deeper than Chromium builds

    std::string links;
    for (int index = 0; index < Count; ++index)
        links += "<a>";
    // An open a is closed by the next one, so the builder has to find the former link at every
    // tag; a search through all earlier links would take time with the square of Count.
    const HtmlTree flat = HtmlTree::Build(links);
    const std::uint32_t body = FirstElement(flat, "body");
    int children = 0;
    for (std::uint32_t child = flat.node(body).firstChild; child != NoHtmlNode;
         child = flat.node(child).nextSibling)
        ++children;
    EXPECT_EQ(children, Count); // each <a> closes the one before
}

struct DepthCase {
    int divs;
    int linkDepth;      // steps from the link up to the document
    int besideLinkDivs; // divs that share the link's parent
};

class HtmlTreeDepth : public testing::TestWithParam<DepthCase> {};

// Chromium's depths for `divs` nested divs holding a link and text, read from its DOM: past
// 512 open elements a new element goes beside the current one, but text still goes in it.
TEST_P(HtmlTreeDepth, StopsDeepeningWhereChromiumDoes)
{
    const DepthCase &depthCase = GetParam();
    std::string page = "<!DOCTYPE html><body>";
    for (int index = 0; index < depthCase.divs; ++index)
        page += "<div>";
    page += "<a href=x>link</a>text";
    const HtmlTree tree = HtmlTree::Build(page);
    const std::uint32_t link = FirstElement(tree, "a");
    ASSERT_NE(link, NoHtmlNode);
    EXPECT_TRUE(tree.node(link).hasText);
    int depth = 0;
    for (std::uint32_t node = link; node != HtmlTree::Document; node = tree.node(node).parent)
        ++depth;
    EXPECT_EQ(depth, depthCase.linkDepth);
    int besideLink = 0;
    for (std::uint32_t child = tree.node(tree.node(link).parent).firstChild; child != NoHtmlNode;
         child = tree.node(child).nextSibling)
        besideLink += tree.name(child) == "div" ? 1 : 0;
    EXPECT_EQ(besideLink, depthCase.besideLinkDivs);
    // Nodes are numbered in the order they are made, so the div opened last stands just before the
    // link. With 510 divs it is the link's parent, with 600 its sibling, and the text goes into it
    // in both cases.
    const auto lastDiv = static_cast<std::uint32_t>(link - 1);
    ASSERT_EQ(tree.name(lastDiv), "div");
    EXPECT_TRUE(tree.node(lastDiv).hasText); // the text after the link
}

// Depth counts html, body, the nested divs and the link: 400 divs give 2 + 400 + 1 = 403, and 510
// give 513, the deepest there is. From 511 on, each further div lands at depth 513 beside the
// link, so 600 leave 600 - 510 = 90 there.
INSTANTIATE_TEST_SUITE_P(Nesting, HtmlTreeDepth,
                         testing::Values(DepthCase{400, 403, 0}, DepthCase{510, 513, 0},
                                         DepthCase{511, 513, 1}, DepthCase{512, 513, 2},
                                         DepthCase{600, 513, 90}),
                         [](const auto &depthCase) {
                             return std::to_string(depthCase.param.divs) + "_divs";
                         });

} // namespace
