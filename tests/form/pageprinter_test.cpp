/*
 * Runs PagePrinter on page text and on files, and compares the printed output, the note beside it
 * and the outcome. The table hands text over directly and expects a tag or CSS back, with the
 * light scheme's defaults for colours the page does not give. The single tests cover one printer
 * used for two pages, a real file on disk and paths that cannot be read.
 */
#include "pageprinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// The table keeps c_str() pointers into this string, so it has to stay unchanged and outlive the
// tests.
const std::string DefaultTag =
    R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)";

struct PrintCase {
    const char *name;
    PagePrinter::Format format;
    const char *page;
    const char *output;
    const char *note;
    PagePrinter::Outcome outcome;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const PrintCase &row, std::ostream *out)
{
    *out << row.name;
}

class PagePrinterPrints : public testing::TestWithParam<PrintCase> {};

TEST_P(PagePrinterPrints, WhatTheCopyCommandsGiveForThePage)
{
    PagePrinter printer(GetParam().format, ColourScheme::Light);
    const PagePrinter::Printed printed = printer.PrintText(GetParam().page, "page.html");
    EXPECT_EQ(printed.output, GetParam().output);
    EXPECT_EQ(printed.note, GetParam().note);
    EXPECT_EQ(printed.outcome, GetParam().outcome);
}

// Short hex is expected widened, #333 as #333333, and names as codes, teal as #008080. The CSS has
// no newline after its last rule. The value transparent gives no colour, so the outcome is
// NothingTaken and the defaults are printed, but a second line of the note names it.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagePrinterPrints,
    testing::Values(
        PrintCase{"tag_with_the_page_colours_and_defaults_for_the_rest", PagePrinter::Format::Tag,
                  R"(<body bgcolor="#fff8e7" text="#333">)",
                  R"(<BODY BGCOLOR="#FFF8E7" TEXT="#333333" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)",
                  "Took BGCOLOR, TEXT from page.html.", PagePrinter::Outcome::Took},
        PrintCase{"css_with_the_page_colours_and_defaults_for_the_rest", PagePrinter::Format::Css,
                  "a:visited { color: teal }",
                  "body { background-color: #FFFFFF; color: #000000; }\n"
                  "a:link { color: #0000FF; }\n"
                  "a:visited { color: #008080; }\n"
                  "a:active { color: #FF0000; }",
                  "Took VLINK from page.html.", PagePrinter::Outcome::Took},
        PrintCase{"nothing_taken_prints_the_defaults", PagePrinter::Format::Tag, "<p>No colours here.</p>",
                  DefaultTag.c_str(), "No colours found in page.html.", PagePrinter::Outcome::NothingTaken},
        PrintCase{"a_value_not_taken_is_named_in_the_note", PagePrinter::Format::Tag,
                  R"(<body bgcolor="transparent">)", DefaultTag.c_str(),
                  "No colours found in page.html.\nBGCOLOR not taken: transparent.",
                  PagePrinter::Outcome::NothingTaken}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(PagePrinter, EachPageStartsFromTheDefaults)
{
    PagePrinter printer(PagePrinter::Format::Tag, ColourScheme::Light);
    printer.PrintText(R"(<body bgcolor="navy" link="lime">)", "first.html");
    // Had the first page's navy and lime stayed in the printer, this tag would show #000080 for
    // BGCOLOR and #00FF00 for LINK.
    const PagePrinter::Printed second = printer.PrintText(R"(<body text="maroon">)", "second.html");
    EXPECT_EQ(second.output,
              R"(<BODY BGCOLOR="#FFFFFF" TEXT="#800000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)");
}

TEST(PagePrinter, ReadsAFileAndNamesItByItsPath)
{
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("colourforge-print-" + std::to_string(::getpid()) + ".html");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before PrintFile opens it.
    std::ofstream(path) << R"(<html><style>body { color: rgb(0 128 0) }</style><body>)";
    PagePrinter printer(PagePrinter::Format::Tag, ColourScheme::Light);
    const PagePrinter::Printed printed = printer.PrintFile(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(printed.output,
              R"(<BODY BGCOLOR="#FFFFFF" TEXT="#008000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)");
    EXPECT_EQ(printed.note, "Took TEXT from " + path.string() + ".");
}

// Nothing to print: the defaults would pass for the page's colours.
TEST(PagePrinter, AFileThatCannotBeReadPrintsNothingAndSaysWhy)
{
    PagePrinter printer(PagePrinter::Format::Tag, ColourScheme::Light);
    // The first path does not exist, so it cannot be opened. The second is a directory, which
    // POSIX lets a program open for reading, so the failure may show only at the read.
    for (const char *path : {"/nonexistent/colourforge/page.html", "/"}) {
        const PagePrinter::Printed printed = printer.PrintFile(path);
        EXPECT_EQ(printed.output, "") << path;
        // Only the fixed wording is looked for, since the reason after the colon can differ
        // between the two paths.
        EXPECT_NE(printed.note.find(" could not be read: "), std::string::npos) << printed.note;
        EXPECT_EQ(printed.outcome, PagePrinter::Outcome::Unreadable) << path;
    }
}

} // namespace
