#pragma once

#include <cstddef>
#include <iterator>
#include <string>

// The pages the benchmarks read, made rather than stored so that they are the largest size read.

// A long article and the style block at its very end, so the reader must cross all of it.
// With `markup`, paragraphs of 40 to 100 words hold links and emphasis and a list comes now
// and then: a '<' about every 50 bytes. Without, it is prose in paragraphs of about 2 KiB.
inline std::string MakePage(std::size_t size, bool markup)
{
    static const char *const Words[] = {"colour", "page",  "the",     "of",     "and",         "background",
                                        "link",   "text",  "visited", "reader", "browser",     "a",
                                        "forge",  "table", "which",   "with",   "hexadecimal", "to"};
    const std::string head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                             "<title>A long page</title>\n</head>\n"
                             "<body bgcolor=\"#FFFFF0\" text=\"#202020\" link=\"#0000EE\" alink=\"red\" "
                             "vlink=\"#551A8B\">\n";
    const std::string tail = "<style>\nbody { background: #FAF8F0; color: rgb(32, 32, 32) }\n"
                             "a { color: hsl(220, 80%, 40%) }\na:visited { color: #663399 }\n</style>\n"
                             "</body>\n</html>\n";
    std::string page = head;
    page.reserve(size);
    unsigned state = 12345;
    const auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7FFF; };
    std::size_t paragraph = 0;
    while (page.size() + tail.size() + 4096 < size) {
        page += (markup && ++paragraph % 20 == 0) ? "<ul><li>An item</li><li>Another</li></ul>\n<p>" : "<p>";
        const unsigned words = markup ? 40 + next() % 60 : 250 + next() % 100;
        for (unsigned word = 0; word < words; ++word) {
            const unsigned pick = next();
            if (!markup)
                page += Words[pick % std::size(Words)];
            else if (pick % 29 == 0)
                page +=
                    "<a href=\"https://example.org/page" + std::to_string(pick % 1000) + ".html\">a link</a>";
            else if (pick % 31 == 0)
                page += "<em>stressed</em>";
            else
                page += Words[pick % std::size(Words)];
            page += word + 1 == words ? ".</p>\n" : " ";
        }
    }
    page.append(size - tail.size() - page.size(), '\n');
    page += tail;
    return page;
}

// Hostile: every byte a tag, each element inside the one before.
inline std::string MakeNestedPage(std::size_t size)
{
    std::string page;
    page.reserve(size);
    while (page.size() + 5 <= size)
        page += "<div>";
    return page;
}
