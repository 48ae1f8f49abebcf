// Our element tree against Debian's libgumbo, the parser we chose not to use: time and peak
// heap on the pages bench_pagereader reads, the html5lib tree-construction cases compared as
// the tree's test compares ours, where gumbo says tags and attributes stand, and what a UTF-16
// page costs before either can read it.
//   bench_gumbo [runs]
#include "document/htmltree.h"
#include "files/pagefile.h"
#include "heap.h"
#include "html5libtrees.h"
#include "pages.h"
#include "syntax/pagetext.h"
#include "syntax/utf8.h"
#include "timing.h"

#include <gumbo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// By default gumbo records every parse error, which costs it most on nested tags; the tree
// keeps none, so gumbo is also measured with none kept.
GumboOptions CountedOptions(bool keepErrors)
{
    // A copy of gumbo's defaults, so the library's own constant stays as it is.
    GumboOptions options = kGumboDefaultOptions;
    // Gumbo is a C library and does not use operator new, so it is handed the counting functions
    // directly; without them PeakHeapOf would miss its memory. A lambda that captures nothing
    // converts to the function pointer gumbo expects.
    options.allocator = [](void *, std::size_t size) { return CountedAllocate(size); };
    options.deallocator = [](void *, void *memory) { CountedFree(memory); };
    if (!keepErrors)
        options.max_errors = 0;
    return options;
}

// An output must be destroyed with options whose deallocator matches the allocator that made it,
// so each caller passes the same options to the parse and to gumbo_destroy_output.
const GumboOptions Options = CountedOptions(true);
const GumboOptions NoErrors = CountedOptions(false);

GumboOutput *ParseWithGumbo(std::string_view page, const GumboOptions &options = Options)
{
    // The output's original_tag and similar pieces point into `page` instead of holding copies, so
    // the page's bytes must outlive the output.
    return gumbo_parse_with_options(&options, page.data(), page.size());
}

// Elements, with templates, in tree order; gumbo's tree may be as deep as the page has tags.
template <typename Visit> void ForEachElement(const GumboNode *root, Visit visit)
{
    // A stack on the heap takes the place of recursion, so deep nesting cannot exhaust the call
    // stack.
    struct Pending {
        const GumboNode *node;
        int depth;
    };
    std::vector<Pending> pending;
    const auto pushChildren = [&pending](const GumboVector &children, int depth) {
        // Pushed last child first, so that the first child is popped first and the visits come in
        // document order.
        for (unsigned index = children.length; index-- > 0;) {
            const auto *child = static_cast<const GumboNode *>(children.data[index]);
            if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE)
                pending.push_back({child, depth});
        }
    };
    // The root is the document node, whose children sit in another member of the union than an
    // element's; its element children get depth 0.
    pushChildren(root->v.document.children, 0);
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        visit(*next.node, next.depth);
        // A template's children go two levels down because GumboElementLines puts a "content" line
        // between: a template at depth 1 has "content" at 2 and its children at 3.
        pushChildren(next.node->v.element.children,
                     next.depth + (next.node->type == GUMBO_NODE_TEMPLATE ? 2 : 1));
    }
}

// The local name: gumbo names only the tags it knows; the others keep their tag as written.
std::string GumboName(const GumboElement &element)
{
    // A copy, because the next call narrows the piece in place from the whole tag, such as <P
    // CLASS=Note>, to the name P. An element with no tag in the page has a null piece, which stays
    // null.
    GumboStringPiece written = element.original_tag;
    gumbo_tag_from_original_text(&written);
    // SVG names come first because some have capitals: foreignobject becomes foreignObject. Null
    // means the name needs no such spelling, and the ordinary lookup below goes on.
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG)
        if (const char *adjusted = gumbo_normalize_svg_tagname(&written))
            return adjusted;
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    // The null check keeps the view's length at 0 when gumbo has no source text for the tag.
    return LowerAscii(std::string_view(written.data, written.data ? written.length : 0));
}

// Lists gumbo's elements in the notation of the test cases' expected text. Conformance compares
// the two as whole strings, so depth, prefixes and attribute entries must match it exactly.
std::string GumboElementLines(const GumboOutput &output)
{
    std::string lines;
    ForEachElement(output.document, [&lines](const GumboNode &node, int depth) {
        const GumboElement &element = node.v.element;
        const std::string_view prefix = element.tag_namespace == GUMBO_NAMESPACE_SVG      ? "svg "
                                        : element.tag_namespace == GUMBO_NAMESPACE_MATHML ? "math "
                                                                                          : "";
        std::vector<std::string> attributes;
        for (unsigned index = 0; index < element.attributes.length; ++index) {
            const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[index]);
            const std::string_view ns = attribute->attr_namespace == GUMBO_ATTR_NAMESPACE_XLINK   ? "xlink "
                                        : attribute->attr_namespace == GUMBO_ATTR_NAMESPACE_XML   ? "xml "
                                        : attribute->attr_namespace == GUMBO_ATTR_NAMESPACE_XMLNS ? "xmlns "
                                                                                                  : "";
            // For xlink:href the entry gets "xlink " and href; a bare xmlns has no colon and keeps
            // its whole name.
            std::string_view name = attribute->name;
            // gumbo keeps a namespaced attribute's prefix in its name.
            if (!ns.empty() && name.find(':') != std::string_view::npos)
                name.remove_prefix(name.find(':') + 1);
            attributes.push_back(AttributeEntry(ns, name, attribute->value));
        }
        AppendElementLines(lines, depth, prefix, GumboName(element), std::move(attributes));
        if (node.type == GUMBO_NODE_TEMPLATE)
            AppendTreeLine(lines, depth + 1, "content");
    });
    return lines;
}

// Runs each case through both parsers and counts the exact matches, in total and for the cases
// marked as bearing on colours. Without the test folder it says so and returns, and the
// measurements that follow in main still run.
void Conformance()
{
    const std::filesystem::path folder = std::filesystem::path(HTML5LIB_TESTS) / "tree-construction";
    if (!std::filesystem::is_directory(folder)) {
        std::printf("conformance: %s is absent\n", folder.c_str());
        return;
    }
    int total = 0, bearing = 0, ours = 0, gumbo = 0, oursBearing = 0, gumboBearing = 0;
    std::map<std::string, std::pair<int, int>> differByFile;
    for (const std::filesystem::path &file : TreeConstructionFiles(folder)) {
        for (const TreeCase &treeCase : ReadCases(file)) {
            ++total;
            bearing += treeCase.bearsOnColours;
            // Our builder is told the case's scripting setting; gumbo parses every case with the
            // same options.
            const bool oursPasses =
                ElementLines(HtmlTree::Build(treeCase.data, treeCase.scripting)) == treeCase.expected;
            GumboOutput *output = ParseWithGumbo(treeCase.data);
            const bool gumboPasses = GumboElementLines(*output) == treeCase.expected;
            // Safe to release here in order: the comparison is done, and the lines it used were
            // strings of their own.
            gumbo_destroy_output(&Options, output);
            ours += oursPasses;
            gumbo += gumboPasses;
            oursBearing += oursPasses && treeCase.bearsOnColours;
            gumboBearing += gumboPasses && treeCase.bearsOnColours;
            // These count failures, not passes: first ours, then gumbo's. The map starts a new
            // file's pair at 0, 0.
            differByFile[treeCase.file].first += !oursPasses;
            differByFile[treeCase.file].second += !gumboPasses;
        }
    }
    std::printf("html5lib tree construction, element trees (%d document cases, %d bear on html, body, a):\n",
                total, bearing);
    std::printf("  ours:  %d of %d; of the %d, %d\n", ours, total, bearing, oursBearing);
    std::printf("  gumbo: %d of %d; of the %d, %d\n", gumbo, total, bearing, gumboBearing);
    std::printf("  differing by file (ours, gumbo):");
    // In order of file name; a file on which both parsers match every case is left out.
    for (const auto &[file, differ] : differByFile)
        if (differ.first || differ.second)
            std::printf(" %s %d %d;", file.c_str(), differ.first, differ.second);
    std::printf("\n");
}

// The figures of one parser on one page: a time for each run, the peak of the latest run, and the
// element count.
struct Run {
    std::vector<double> times;
    std::size_t peak = 0;
    std::size_t elements = 0;
};

void Print(const char *who, const Run &run, std::size_t pageSize)
{
    std::printf(
        "  %-21s median %8.2f ms, fastest %8.2f ms; %zu elements, peak heap %6.1f MiB (%.2f x the page)\n",
        who, Median(run.times), *std::min_element(run.times.begin(), run.times.end()), run.elements,
        static_cast<double>(run.peak) / (1024.0 * 1024.0),
        static_cast<double>(run.peak) / static_cast<double>(pageSize));
}

// Gumbo with both options and our tree, in turn, so that changes in the machine's load fall on
// all alike.
void MeasurePage(const char *label, const std::string &page, int runs, bool withErrors = true)
{
    Run ours, gumbo, quiet;
    const auto measureGumbo = [&page](Run &figures, const GumboOptions &options, bool first) {
        // The output is released inside the timed part, so the time covers freeing the tree as
        // well as building it. Our measurement below does the same: its temporary tree is
        // destroyed before the timed lambda returns.
        figures.peak = PeakHeapOf([&] {
            figures.times.push_back(Milliseconds([&] {
                GumboOutput *output = ParseWithGumbo(page, options);
                // The count adds up in `figures`, so a walk in each run would multiply it; it also
                // lies within the timed part, so just the first run pays for it.
                if (first)
                    ForEachElement(output->document,
                                   [&figures](const GumboNode &, int) { ++figures.elements; });
                gumbo_destroy_output(&options, output);
            }));
        });
    };
    for (int run = 0; run < runs; ++run) {
        ours.peak = PeakHeapOf([&] {
            ours.times.push_back(Milliseconds([&] { ours.elements = HtmlTree::Build(page).size() - 1; }));
        });
        if (withErrors)
            measureGumbo(gumbo, Options, run == 0);
        measureGumbo(quiet, NoErrors, run == 0);
    }
    std::printf("%s page, %zu bytes, %d runs:\n", label, page.size(), runs);
    Print("ours", ours, page.size());
    // When these runs were skipped, gumbo.times is empty and must not reach Print.
    if (withErrors)
        Print("gumbo", gumbo, page.size());
    Print("gumbo, no errors kept", quiet, page.size());
}

// One element's tags and first attribute as ours and gumbo place them in the page.
void ComparePositions(const char *name, const std::string &page, const char *element)
{
    // Shows a byte range as its text and offset: 0 to 3 of <p>x gives "<p>"@0.
    const auto written = [&page](std::size_t begin, std::size_t end) {
        return "\"" + page.substr(begin, end - begin) + "\"@" + std::to_string(begin);
    };
    const HtmlTree tree = HtmlTree::Build(page);
    std::uint32_t index = 0;
    // Stops at the first element of that name in the tree's order. The page must yield one,
    // whether written or implied, because the node at `index` is read without a further check; the
    // same holds for `found` below.
    while (index < tree.size() && tree.name(index) != element)
        ++index;
    const HtmlNode &node = tree.node(index);
    std::string ourAttribute = "-";
    if (node.firstAttribute != NoHtmlNode) {
        const HtmlAttribute &attribute = tree.attribute(node.firstAttribute);
        ourAttribute = written(attribute.nameSource.begin, attribute.nameSource.end) + " " +
                       written(attribute.valueSource.begin, attribute.valueSource.end);
    }
    std::printf("%s: %s\n  ours:  start %s end %s attribute %s\n", name, page.c_str(),
                written(node.startTag.begin, node.startTag.end).c_str(),
                written(node.endTag.begin, node.endTag.end).c_str(), ourAttribute.c_str());

    GumboOutput *output = ParseWithGumbo(page);
    const GumboElement *found = nullptr;
    ForEachElement(output->document, [&](const GumboNode &candidate, int) {
        // The walk cannot stop early, so `found` keeps the first match and later ones are passed
        // over.
        if (!found && GumboName(candidate.v.element) == element)
            found = &candidate.v.element;
    });
    // Subtracting the page's start turns gumbo's pointer into an offset like ours. A null pointer
    // means the page has no such text, as for an implied tag, and no offset can be computed.
    const auto piece = [&page, &written](GumboStringPiece text) {
        return text.data ? written(static_cast<std::size_t>(text.data - page.data()),
                                   static_cast<std::size_t>(text.data - page.data()) + text.length)
                         : std::string("(none)");
    };
    std::string gumboAttribute = "-";
    if (found->attributes.length > 0) {
        const auto *attribute = static_cast<const GumboAttribute *>(found->attributes.data[0]);
        // Prints both the source text of name and value and gumbo's separate start and end
        // offsets, so the two accounts of the position can be compared.
        gumboAttribute = piece(attribute->original_name) + " " + piece(attribute->original_value) +
                         " name_start " + std::to_string(attribute->name_start.offset) + " name_end " +
                         std::to_string(attribute->name_end.offset) + " value_start " +
                         std::to_string(attribute->value_start.offset) + " value_end " +
                         std::to_string(attribute->value_end.offset);
    }
    std::printf("  gumbo: start %s (start_pos %u) end %s (end_pos %u) attribute %s\n",
                piece(found->original_tag).c_str(), found->start_pos.offset,
                piece(found->original_end_tag).c_str(), found->end_pos.offset, gumboAttribute.c_str());
    // Only now, because `found` points into the output.
    gumbo_destroy_output(&Options, output);
}

// Both take UTF-8 only: a UTF-16 page is decoded first, as ReadPageColours does.
void MeasureUtf16(int runs)
{
    // Half the size the other pages are asked for, as UTF-16 takes two bytes for a character that
    // UTF-8 holds in one.
    const std::string utf16 = ToUtf16(MakePage(LargestPage / 2, true), false);
    std::vector<double> times;
    std::size_t peak = 0;
    std::size_t decoded = 0;
    for (int run = 0; run < runs; ++run) {
        peak = PeakHeapOf(
            [&] { times.push_back(Milliseconds([&] { decoded = FromUtf16(utf16, false).size(); })); });
    }
    std::printf("UTF-16 markup page, %zu bytes, to %zu bytes of UTF-8: median %.2f ms, fastest %.2f ms, "
                "peak heap %.1f MiB\n",
                utf16.size(), decoded, Median(times), *std::min_element(times.begin(), times.end()),
                static_cast<double>(peak) / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char **argv)
{
    // Text that is not a number gives 0, raised to 1, so every measurement has a time for the
    // median and the minimum.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    Conformance();
    ComparePositions("quoted value", R"(<body bgcolor="#FF0000">x</body>)", "body");
    ComparePositions("unquoted, upper case", "<P CLASS=Note>x</P>", "p");
    ComparePositions("no value", "<input disabled>", "input");
    ComparePositions("spaces around =", "<a title = 'x y' >y</a>", "a");
    ComparePositions("reference in value", R"(<a title="&amp;x">y</a>)", "a");
    ComparePositions("implied body", "<p>x", "body");
    ComparePositions("later body tag", "<p>x<body text=red>", "body");
    // By HTML's parsing rules the second tag makes no new element: its b joins the first body,
    // whose a stays 1.
    ComparePositions("second body tag adds", "<body a=1>x<body a=2 b=3>", "body");
    ComparePositions("p closed by the next", "<p>one<p>two</p>", "p");
    // HTML's rules split this b in two, the second inside the p; the one compared is the first,
    // holding 1.
    ComparePositions("misnested end tag", "<b>1<p>2</b>3</p>", "b");
    // Shows whether offsets count bytes: 3 for <p>, 4 for the two letters and 2 for the line break
    // put the link at 9, where counting characters would give 7.
    ComparePositions("after CR LF and two-byte letters", "<p>\xC3\xA9\xC3\xA9\r\n<a href=x>y</a>", "a");
    for (const bool markup : {true, false})
        MeasurePage(markup ? "markup" : "prose", MakePage(LargestPage, markup), runs);
    // gumbo's time on nested divs grows as their number's square or faster (a 1 MiB page took
    // it 91 s), so only small ones are given to it; at 256 KiB, kept errors fill the memory.
    MeasurePage("nested <div>", MakeNestedPage(std::size_t{64} << 10), std::min(runs, 5));
    MeasurePage("nested <div>", MakeNestedPage(std::size_t{256} << 10), std::min(runs, 5), false);
    MeasureUtf16(runs);
    return 0;
}
