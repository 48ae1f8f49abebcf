// Times ReadPageColours on a page of the largest size read, against one memchr pass over
// the same bytes, the least any reader that looks at every byte could cost; and the element
// tree alone, with the most heap it holds at once while it is built.
//   bench_pagereader [runs]
#include "document/htmltree.h"
#include "heap.h"
#include "pagecolourreader.h"
#include "pages.h"
#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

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
        peak = PeakHeapOf(
            [&] { times.push_back(Milliseconds([&] { elements = HtmlTree::Build(page).size(); })); });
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
