#pragma once

// The html5lib tree-construction tests as the element tree is checked against them, shared by
// its test and by the benchmark that checks another parser the same way.

#include "document/htmltree.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// One line of the notation: "| ", two spaces a level, the text.
inline void AppendTreeLine(std::string &lines, int depth, std::string_view text)
{
    lines += "| ";
    lines.append(static_cast<std::size_t>(depth) * 2, ' ');
    lines += text;
    lines += '\n';
}

// An attribute as its line writes it; `ns` is empty or a prefix such as "xlink ".
inline std::string AttributeEntry(std::string_view ns, std::string_view name, std::string_view value)
{
    return std::string(ns) + std::string(name) + "=\"" + std::string(value) + "\"";
}

// An element's line, its namespace's prefix ("svg ", "math " or empty) before the name, and
// its attributes' lines a level deeper, sorted.
inline void AppendElementLines(std::string &lines, int depth, std::string_view prefix, std::string_view name,
                               std::vector<std::string> attributes)
{
    AppendTreeLine(lines, depth, "<" + std::string(prefix) + std::string(name) + ">");
    std::sort(attributes.begin(), attributes.end());
    for (const std::string &attribute : attributes)
        AppendTreeLine(lines, depth + 1, attribute);
}

// The element tree in the notation of the html5lib tree-construction tests, without the
// text, comments and doctype, which the tree does not keep: one line per element, template
// content and attribute, indented two spaces a level, attributes sorted by name.
inline std::string ElementLines(const HtmlTree &tree)
{
    std::string lines;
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
            AppendTreeLine(lines, visit.depth, "content");
        } else {
            const std::string_view prefix = node.ns == HtmlNamespace::Svg      ? "svg "
                                            : node.ns == HtmlNamespace::MathMl ? "math "
                                                                               : "";
            std::vector<std::string> attributes;
            for (std::uint32_t index = node.firstAttribute; index != NoHtmlNode;
                 index = tree.attribute(index).next) {
                const HtmlAttribute &attribute = tree.attribute(index);
                const std::string_view ns = attribute.ns == HtmlAttributeNamespace::XLink   ? "xlink "
                                            : attribute.ns == HtmlAttributeNamespace::Xml   ? "xml "
                                            : attribute.ns == HtmlAttributeNamespace::Xmlns ? "xmlns "
                                                                                            : "";
                attributes.push_back(
                    AttributeEntry(ns, tree.text(attribute.name), tree.text(attribute.value)));
            }
            AppendElementLines(lines, visit.depth, prefix, tree.name(visit.node), std::move(attributes));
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
inline std::string ExpectedElementLines(const std::vector<std::string> &document)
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
inline bool BearsOnColours(const std::string &expected)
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
inline std::vector<TreeCase> ReadCases(const std::filesystem::path &path)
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

// The .dat files of the tests' tree-construction folder, in name order.
inline std::vector<std::filesystem::path> TreeConstructionFiles(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dat")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
