// Times ReadPageColours on a page of the largest size read, against one memchr pass over
// the same bytes, the least any reader that looks at every byte could cost; and the element
// tree alone, with the most heap it holds at once while it is built.
//   bench_pagereader [runs]
#include "document/htmltree.h"
#include "pagecolourreader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

namespace {

// The heap in use and its peak, counted by the allocation functions below.
std::size_t HeapInUse = 0;
std::size_t HeapPeak = 0;

} // namespace

void *operator new(std::size_t size)
{
    void *memory = std::malloc(size);
    if (!memory)
        throw std::bad_alloc();
    HeapInUse += malloc_usable_size(memory);
    HeapPeak = std::max(HeapPeak, HeapInUse);
    return memory;
}

void operator delete(void *memory) noexcept
{
    HeapInUse -= malloc_usable_size(memory);
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    operator delete(memory);
}

namespace {

// A long article and the style block at its very end, so the reader must cross all of it.
// With `markup`, paragraphs of 40 to 100 words hold links and emphasis and a list comes now
// and then: a '<' about every 50 bytes. Without, it is prose in paragraphs of about 2 KiB.
std::string MakePage(std::size_t size, bool markup)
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
std::string MakeNestedPage(std::size_t size)
{
    std::string page;
    page.reserve(size);
    while (page.size() + 5 <= size)
        page += "<div>";
    return page;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work> double Milliseconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
    double reader;
    double scan;
    double fastestReader;
    double fastestScan;
};

Figures Measure(const std::string &page, int runs)
{
    std::vector<double> reader, scan;
    PageColours colours;
    const void *found = nullptr;
    for (int run = 0; run < runs; ++run) {
        // Alternated, so that changes in the machine's load fall on both alike.
        reader.push_back(Milliseconds([&] { colours = ReadPageColours(page); }));
        scan.push_back(Milliseconds([&] { found = std::memchr(page.data(), '\x01', page.size()); }));
    }
    if (found || colours.refusal || !colours.attributes[0].colour) {
        std::fprintf(stderr, "the page was not read as expected\n");
        std::exit(1);
    }
    return {Median(reader), Median(scan), *std::min_element(reader.begin(), reader.end()),
            *std::min_element(scan.begin(), scan.end())};
}

} // namespace

// The element tree alone: its median and fastest time, and the most heap held at once while
// it is built, against the page's size.
void MeasureTree(const char *label, const std::string &page, int runs)
{
    std::vector<double> times;
    std::size_t elements = 0;
    std::size_t peak = 0;
    for (int run = 0; run < runs; ++run) {
        const std::size_t before = HeapInUse;
        HeapPeak = HeapInUse;
        times.push_back(Milliseconds([&] { elements = HtmlTree::Build(page).size(); }));
        peak = HeapPeak - before;
    }
    std::printf(
        "%s page: HtmlTree::Build median of %d: %.2f ms, fastest %.2f ms; %zu nodes, peak heap %.1f MiB "
        "(%.2f x the page)\n",
        label, runs, Median(times), *std::min_element(times.begin(), times.end()), elements,
        static_cast<double>(peak) / (1024.0 * 1024.0),
        static_cast<double>(peak) / static_cast<double>(page.size()));
}

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    for (const bool markup : {true, false}) {
        const std::string page = MakePage(LargestPage, markup);
        const auto tags = std::count(page.begin(), page.end(), '<');
        const Figures figures = Measure(page, runs);
        std::printf("%s page: %zu bytes, %td '<'\n", markup ? "markup" : "prose", page.size(), tags);
        std::printf("  ReadPageColours median of %d: %6.2f ms\n", runs, figures.reader);
        std::printf("  memchr scan median of %d:     %6.2f ms\n", runs, figures.scan);
        std::printf("  ratio reader / memchr:        %6.2f\n", figures.reader / figures.scan);
        std::printf("  fastest runs: reader %.2f ms, memchr %.2f ms, ratio %.2f\n", figures.fastestReader,
                    figures.fastestScan, figures.fastestReader / figures.fastestScan);
        MeasureTree(markup ? "markup" : "prose", page, runs);
    }
    MeasureTree("nested <div>", MakeNestedPage(LargestPage), std::min(runs, 5));
    return 0;
}
