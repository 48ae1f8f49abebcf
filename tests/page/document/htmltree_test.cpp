#include "document/htmltree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The element tree in the notation of the html5lib tree-construction tests, without the
// text, comments and doctype, which the tree does not keep: one line per element, template
// content and attribute, indented two spaces a level, attributes sorted by name.
std::string ElementLines(const HtmlTree &tree)
{
    std::string lines;
    const auto line = [&lines](int depth, std::string_view text) {
        lines += "| ";
        lines.append(static_cast<std::size_t>(depth) * 2, ' ');
        lines += text;
        lines += '\n';
    };
    struct Visit {
        std::uint32_t node;
        int depth;
    };
    std::vector<Visit> pending;
    for (std::uint32_t child = tree.node(HtmlTree::Document).lastChild; child != NoHtmlNode;
         child = tree.node(child).previousSibling)
        pending.push_back({child, 0});
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        const HtmlNode &node = tree.node(visit.node);
        if (node.ns == HtmlNamespace::None) {
            line(visit.depth, "content");
        } else {
            const std::string prefix = node.ns == HtmlNamespace::Svg      ? "svg "
                                       : node.ns == HtmlNamespace::MathMl ? "math "
                                                                          : "";
            line(visit.depth, "<" + prefix + std::string(tree.name(visit.node)) + ">");
            std::vector<std::string> attributes;
            for (std::uint32_t index = node.firstAttribute; index != NoHtmlNode;
                 index = tree.attribute(index).next) {
                const HtmlAttribute &attribute = tree.attribute(index);
                const std::string ns = attribute.ns == HtmlAttributeNamespace::XLink   ? "xlink "
                                       : attribute.ns == HtmlAttributeNamespace::Xml   ? "xml "
                                       : attribute.ns == HtmlAttributeNamespace::Xmlns ? "xmlns "
                                                                                       : "";
                attributes.push_back(ns + std::string(tree.text(attribute.name)) + "=\"" +
                                     std::string(tree.text(attribute.value)) + "\"");
            }
            std::sort(attributes.begin(), attributes.end());
            for (const std::string &attribute : attributes)
                line(visit.depth + 1, attribute);
        }
        const std::uint32_t content = tree.templateContent(visit.node);
        for (std::uint32_t child = node.lastChild; child != NoHtmlNode;
             child = tree.node(child).previousSibling)
            pending.push_back({child, visit.depth + 1});
        if (content != NoHtmlNode)
            pending.push_back({content, visit.depth + 1});
    }
    return lines;
}

struct TreeCase {
    std::string file;
    int number = 0; // in its file, from 1
    std::string data;
    std::string expected; // element lines only
    bool bearsOnColours = false;
    HtmlScripting scripting = HtmlScripting::On;
};

// The expected tree's element, content and attribute lines: text, comments and the doctype
// are dropped. An entry runs from its "| " line over the lines that continue its text.
std::string ExpectedElementLines(const std::vector<std::string> &document)
{
    std::vector<std::string> entries;
    for (const std::string &line : document) {
        if (line.starts_with("| "))
            entries.push_back(line);
        else if (!entries.empty())
            entries.back() += "\n" + line;
    }
    std::string lines;
    for (const std::string &entry : entries) {
        const std::size_t start = entry.find_first_not_of(' ', 2);
        const std::string_view body = std::string_view(entry).substr(start);
        if (body.starts_with("\"") || body.starts_with("<!--") || body.starts_with("<!DOCTYPE"))
            continue;
        lines += entry + "\n";
    }
    return lines;
}

// Whether the case decides which element is html, body or an a, or what attributes or
// ancestors those have: its expected tree holds an a element, or html or body attributes.
// (Every tree has html and body, with head beside it; those are checked by every case.)
bool BearsOnColours(const std::string &expected)
{
    std::istringstream lines(expected);
    std::string line;
    bool afterHtmlOrBody = false;
    while (std::getline(lines, line)) {
        const std::string_view body = std::string_view(line).substr(line.find_first_not_of(' ', 2));
        if (body == "<a>")
            return true;
        if (afterHtmlOrBody && !body.starts_with("<") && body != "content")
            return true;
        afterHtmlOrBody = body == "<html>" || body == "<body>";
    }
    return false;
}

// The document cases of a .dat file, not those that parse a fragment. A case marked for
// scripting off is built so; the others with scripting on, as the program reads pages.
std::vector<TreeCase> ReadCases(const std::filesystem::path &path)
{
    std::ifstream stream(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    std::vector<TreeCase> cases;
    int number = 0;
    for (std::size_t at = 0; at < lines.size();) {
        if (lines[at] != "#data") {
            ++at;
            continue;
        }
        ++number;
        std::size_t end = at + 1;
        while (end < lines.size() && lines[end] != "#data")
            ++end;
        std::string data;
        std::size_t section = at + 1;
        for (; section < end && !lines[section].starts_with("#errors"); ++section)
            data += (section == at + 1 ? "" : "\n") + lines[section];
        bool skipped = false;
        HtmlScripting scripting = HtmlScripting::On;
        std::vector<std::string> document;
        bool inDocument = false;
        for (; section < end; ++section) {
            const std::string &line = lines[section];
            if (line == "#document-fragment")
                skipped = true;
            if (line == "#script-off")
                scripting = HtmlScripting::Off;
            if (inDocument)
                document.push_back(line);
            else if (line == "#document")
                inDocument = true;
        }
        while (!document.empty() && document.back().empty())
            document.pop_back();
        if (!skipped && inDocument) {
            TreeCase treeCase{path.filename().string(), number, data, ExpectedElementLines(document)};
            treeCase.bearsOnColours = BearsOnColours(treeCase.expected);
            treeCase.scripting = scripting;
            cases.push_back(std::move(treeCase));
        }
        at = end;
    }
    return cases;
}

TEST(HtmlTree, BuildsTheTreesOfHtml5libTreeConstructionTests)
{
    const std::filesystem::path folder = std::filesystem::path(HTML5LIB_TESTS) / "tree-construction";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << folder << " is absent: the html5lib tests lie beside the project in ../shared";
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dat")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int total = 0;
    int passed = 0;
    int bearing = 0;
    std::map<std::string, int> failuresByFile;
    for (const std::filesystem::path &file : files) {
        for (const TreeCase &treeCase : ReadCases(file)) {
            const std::string actual = ElementLines(HtmlTree::Build(treeCase.data, treeCase.scripting));
            ++total;
            bearing += treeCase.bearsOnColours ? 1 : 0;
            if (actual == treeCase.expected) {
                ++passed;
                continue;
            }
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

void PrintTo(const RangeCase &rangeCase, std::ostream *stream)
{
    *stream << rangeCase.name;
}

class HtmlTreeRanges : public testing::TestWithParam<RangeCase> {};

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
    const auto written = [&](HtmlSourceRange range) {
        return rangeCase.page.substr(range.begin, range.end - range.begin);
    };
    EXPECT_EQ(written(node.startTag), rangeCase.startTag);
    EXPECT_EQ(written(node.endTag), rangeCase.endTag);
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
    std::uint32_t innermost = static_cast<std::uint32_t>(deep.size() - 1);
    EXPECT_TRUE(deep.node(innermost).hasText);
    int depth = 0;
    for (std::uint32_t node = innermost; node != HtmlTree::Document; node = deep.node(node).parent)
        ++depth;
    EXPECT_EQ(depth, 513); // the divs in body in html, no deeper than Chromium builds

    std::string links;
    for (int index = 0; index < Count; ++index)
        links += "<a>";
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
    const auto lastDiv = static_cast<std::uint32_t>(link - 1);
    ASSERT_EQ(tree.name(lastDiv), "div");
    EXPECT_TRUE(tree.node(lastDiv).hasText); // the text after the link
}

INSTANTIATE_TEST_SUITE_P(Nesting, HtmlTreeDepth,
                         testing::Values(DepthCase{400, 403, 0}, DepthCase{510, 513, 0},
                                         DepthCase{511, 513, 1}, DepthCase{512, 513, 2},
                                         DepthCase{600, 513, 90}),
                         [](const auto &depthCase) {
                             return std::to_string(depthCase.param.divs) + "_divs";
                         });

} // namespace
