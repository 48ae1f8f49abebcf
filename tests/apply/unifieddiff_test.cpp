/*
 * Checks the unified diff of two texts in three ways: against diffs written out by hand, by
 * letting the patch program apply them, and by size on very large texts. The table of cases fixes
 * the exact form, such as hunk ranges and the mark for a missing last line break. PatchFolder then
 * writes the old text and the diff to disk, runs patch and compares the result with the new text,
 * which proves a diff usable even where its exact form is not fixed. The patch program must
 * therefore be installed for those tests to pass.
 */
#include "unifieddiff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string Numbered(int first, int last)
{
    std::string text;
    for (int line = first; line <= last; ++line)
        text += "line " + std::to_string(line) + "\n";
    return text;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct DiffCase {
    const char *name;
    std::string before;
    std::string after;
    std::string diff; // without the two header lines
};

// The test library finds this overload by the argument's type and prints the short name in place
// of the texts.
void PrintTo(const DiffCase &row, std::ostream *out)
{
    *out << row.name;
}

class DiffOfTwoTexts : public testing::TestWithParam<DiffCase> {};

TEST_P(DiffOfTwoTexts, IsWhatDiffUWrites)
{
    const DiffCase &row = GetParam();
    // Equal texts must give an empty result, without even the two header lines, so the header is
    // expected only where the row has a diff.
    EXPECT_EQ(UnifiedDiff(row.before, row.after, "page.html"),
              row.diff.empty() ? "" : "--- a/page.html\n+++ b/page.html\n" + row.diff);
}

const std::string Ten = Numbered(1, 10);

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiffOfTwoTexts,
    testing::Values(
        DiffCase{"Same", Ten, Ten, ""},
        DiffCase{
            "OneLineInTheMiddle", Ten, Replaced(Ten, "line 5\n", "line five\n"),
            "@@ -2,7 +2,7 @@\n line 2\n line 3\n line 4\n-line 5\n+line five\n line 6\n line 7\n line 8\n"},
        DiffCase{"FirstLine", Ten, Replaced(Ten, "line 1\n", "line one\n"),
                 "@@ -1,4 +1,4 @@\n-line 1\n+line one\n line 2\n line 3\n line 4\n"},
        DiffCase{"LastLine", Ten, Replaced(Ten, "line 10\n", "line ten\n"),
                 "@@ -7,4 +7,4 @@\n line 7\n line 8\n line 9\n-line 10\n+line ten\n"},
        DiffCase{"InsertedAtTheStart", Numbered(1, 2), "new\n" + Numbered(1, 2),
                 "@@ -1,2 +1,3 @@\n+new\n line 1\n line 2\n"},
        DiffCase{"OneLineFile", "a\n", "b\n", "@@ -1 +1 @@\n-a\n+b\n"},
        DiffCase{"FromNothing", "", "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
        DiffCase{"ToNothing", "a\n", "", "@@ -1 +0,0 @@\n-a\n"},
        DiffCase{"LinesRemovedOnly", Ten, Replaced(Ten, "line 5\nline 6\n", ""),
                 "@@ -2,8 +2,6 @@\n line 2\n line 3\n line 4\n-line 5\n-line 6\n line 7\n line 8\n line 9\n"},
        DiffCase{"TwoChangesSixLinesApartShareAHunk", Numbered(1, 20),
                 Replaced(Replaced(Numbered(1, 20), "line 5\n", "five\n"), "line 12\n", "twelve\n"),
                 "@@ -2,14 +2,14 @@\n line 2\n line 3\n line 4\n-line 5\n+five\n line 6\n line 7\n line 8\n"
                 " line 9\n line 10\n line 11\n-line 12\n+twelve\n line 13\n line 14\n line 15\n"},
        DiffCase{"TwoChangesSevenLinesApartDoNot", Numbered(1, 20),
                 Replaced(Replaced(Numbered(1, 20), "line 5\n", "five\n"), "line 13\n", "thirteen\n"),
                 "@@ -2,7 +2,7 @@\n line 2\n line 3\n line 4\n-line 5\n+five\n line 6\n line 7\n line 8\n"
                 "@@ -10,7 +10,7 @@\n line 10\n line 11\n line 12\n-line 13\n+thirteen\n line 14\n line 15\n"
                 " line 16\n"},
        DiffCase{"NoLineBreakAtTheEndOfEither", "a\nb", "a\nc",
                 "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n\\ No newline at end of file\n"},
        DiffCase{"ALineBreakAdded", "a\nb", "a\nb\n",
                 "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
        DiffCase{"ALineBreakRemoved", "a\nb\n", "a\nb",
                 "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
        DiffCase{"UnchangedLastLineWithoutABreak", "a\nb\nc", "A\nb\nc",
                 "@@ -1,3 +1,3 @@\n-a\n+A\n b\n c\n\\ No newline at end of file\n"},
        DiffCase{"CarriageReturnsKept", "a\r\nb\r\n", "a\r\nc\r\n", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+c\r\n"}),
    [](const testing::TestParamInfo<DiffCase> &parameter) { return std::string(parameter.param.name); });

TEST(UnifiedDiff, QuotesANameThatWouldBreakTheHeader)
{
    // Cuts the diff at the first hunk mark, so only the two header lines are compared.
    const auto headers = [](const std::string &diff) { return diff.substr(0, diff.find("@@")); };
    EXPECT_EQ(headers(UnifiedDiff("a\n", "b\n", "my page.html")),
              "--- \"a/my page.html\"\n+++ \"b/my page.html\"\n");
    // Tab, line break, quote and backslash get their short escapes, and the byte 1 becomes three
    // octal digits, \001. The prefix a/ or b/ stands inside the quotes.
    EXPECT_EQ(headers(UnifiedDiff("a\n", "b\n", "odd\tname\n\"x\"\\\x01")),
              "--- \"a/odd\\tname\\n\\\"x\\\"\\\\\\001\"\n+++ \"b/odd\\tname\\n\\\"x\\\"\\\\\\001\"\n");
}

// The texts a writer leaves, in files, and what patch makes of the diff.
class PatchFolder {
public:
    PatchFolder()
    {
        // The pattern is overwritten with the name of the directory that was made, which this
        // object then owns and removes.
        std::string pattern = (fs::temp_directory_path() / "colourforge-diff-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_path = pattern;
    }
    ~PatchFolder() { fs::remove_all(m_path); }
    PatchFolder(const PatchFolder &) = delete;
    PatchFolder &operator=(const PatchFolder &) = delete;

    // Whether patch applies the diff to `before` cleanly (no fuzz, no offset), first with
    // --dry-run, and then gives `after` byte for byte.
    ::testing::AssertionResult Applies(const std::string &before, const std::string &after,
                                       const std::string &name = "page.html")
    {
        // Files of an earlier call are overwritten, so one folder serves many calls. The name
        // reaches patch only through the diff and never through the shell, so quotes or tabs in it
        // cannot disturb the command.
        Write(name, before);
        Write("page.diff", UnifiedDiff(before, after, name));
        // -p1 strips the a/ and b/ prefixes, -F0 forbids context that matches only in part, and -s
        // keeps a successful run quiet. No backup copy is left behind.
        const std::string patch = "cd '" + m_path.string() + "' && patch -p1 -F0 -s --no-backup-if-mismatch ";
        // The dry run leaves the page as it was, so the second pass still starts from the old
        // text.
        for (const std::string &options : {std::string("--dry-run"), std::string()}) {
            const int status = std::system((patch + options + " < page.diff > patch.out 2>&1").c_str());
            if (status != 0)
                return ::testing::AssertionFailure()
                       << "patch " << options << " said " << Read("patch.out") << "\nfor\n"
                       << Read("page.diff");
            // A zero status is not enough; anything printed counts as a failure too.
            const std::string said = Read("patch.out");
            if (!said.empty())
                return ::testing::AssertionFailure() << "patch " << options << " said " << said;
        }
        // Read gives an empty text for a file it cannot open, so a diff that empties the page
        // passes whether patch leaves an empty file or removes it.
        if (Read(name) != after)
            return ::testing::AssertionFailure() << "patched, the page differs from the new text\n"
                                                 << Read("page.diff");
        return ::testing::AssertionSuccess();
    }

private:
    void Write(const std::string &name, const std::string &text)
    {
        std::ofstream(m_path / name, std::ios::binary) << text;
    }
    std::string Read(const std::string &name)
    {
        std::ifstream file(m_path / name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path m_path;
};

TEST(UnifiedDiff, PatchAppliesItExactly)
{
    PatchFolder folder;
    EXPECT_TRUE(folder.Applies(Ten, Replaced(Ten, "line 5\n", "line five\n")));
    // The next few pairs differ in whether the last line has a break, where one misplaced mark
    // would add or lose a byte.
    EXPECT_TRUE(folder.Applies("a\nb", "a\nc"));
    EXPECT_TRUE(folder.Applies("a\nb", "a\nb\n"));
    EXPECT_TRUE(folder.Applies("a\nb\n", "a\nb"));
    EXPECT_TRUE(folder.Applies("", "a\nb"));
    EXPECT_TRUE(folder.Applies("<body bgcolor=#fff>", "<body bgcolor=#fff8e7 text=#333>"));
    EXPECT_TRUE(folder.Applies("a\n", "b\n", "my page.html"));
    EXPECT_TRUE(folder.Applies("a\n", "b\n", "odd\tname \"quoted\" \\ \x01.html"));
    // The byte E9 alone is not valid UTF-8, so the name has to survive as plain bytes.
    EXPECT_TRUE(folder.Applies("a\n", "b\n", "caf\xE9.html"));
}

// Random pages, and random edits of them of the kinds a writer makes and more: lines
// changed, added and removed, here and there, repeated lines among them so that the
// alignment is not obvious, with and without a last line break.
TEST(UnifiedDiff, PatchAppliesItToRandomEdits)
{
    // A fixed seed makes a failing round come back when the test is run again.
    std::mt19937 random(20261215);
    const std::vector<std::string> words = {"<p>", "</p>", "body", "a { color: red }",
                                            "",    "x",    "x",    "<style>"};
    // Gives a number from 0 to count - 1. The count must be at least 1, as 0 - 1 would wrap round
    // to a huge limit.
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    PatchFolder folder;
    for (int round = 0; round < 60; ++round) {
        // From 0 to 39 lines, so empty pages turn up as well.
        std::vector<std::string> lines(pick(40));
        for (std::string &line : lines)
            line = words[pick(words.size())];
        std::vector<std::string> edited = lines;
        for (std::size_t edit = pick(6); edit > 0; --edit) {
            // This may be one past the last line. An insertion there appends, while a change or a
            // removal does nothing, which also covers an empty page.
            const std::size_t at = pick(edited.size() + 1);
            switch (pick(3)) {
            case 0:
                if (at < edited.size())
                    edited[at] = "changed " + std::to_string(edit);
                break;
            case 1:
                edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), words[pick(words.size())]);
                break;
            default:
                if (at < edited.size())
                    edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        // Drops the last line break in about one text out of three. The choice is made anew for
        // each text, so the old and the new page may differ in it. An empty text is left alone,
        // since there is no character to remove.
        const auto join = [&](const std::vector<std::string> &text) {
            std::string joined;
            for (const std::string &line : text)
                joined += line + "\n";
            if (!joined.empty() && pick(3) == 0)
                joined.pop_back();
            return joined;
        };
        const std::string before = join(lines), after = join(edited);
        EXPECT_TRUE(folder.Applies(before, after)) << "round " << round;
    }
}

// A page at the reader's limit with a change near each end, as the writer leaves one with a
// BODY attribute and a rule at the end of the head: only those lines shown.
TEST(UnifiedDiff, ALargePageWithFewChangesShowsOnlyThem)
{
    std::string before;
    // A line is at most 45 bytes, so stopping 100 bytes short keeps the page just under 16 MiB.
    // The running size in the text makes each line different.
    while (before.size() < std::size_t{16} * 1024 * 1024 - 100)
        before += "<p>A paragraph of a long page, " + std::to_string(before.size()) + ".</p>\n";
    std::string after = before;
    after.replace(after.find("A paragraph"), 1, "One");
    after.replace(after.rfind("A paragraph"), 1, "The last");
    // The middle falls wherever it happens to, perhaps inside a paragraph, which is then split in
    // two by the new lines.
    after.insert(after.size() / 2, "<style id=\"colourforge\">\nbody { color: #333 }\n</style>\n");
    const std::string diff = UnifiedDiff(before, after, "page.html");
    // Three small hunks fit easily in this bound, while a diff that gave up and listed the whole
    // page would run to many megabytes.
    EXPECT_LT(diff.size(), 2000u);
    EXPECT_NE(diff.find("+<p>One paragraph"), std::string::npos);
    EXPECT_NE(diff.find("+<p>The last paragraph"), std::string::npos);
}

// Two large texts with nothing in common: past the bound on the lines compared, all removed
// and all added, in one hunk.
TEST(UnifiedDiff, TextsWithNothingInCommonAreAllRemovedThenAllAdded)
{
    std::string before, after;
    for (int line = 0; line < 200000; ++line) {
        before += "old " + std::to_string(line) + "\n";
        after += "new " + std::to_string(line) + "\n";
    }
    const std::string diff = UnifiedDiff(before, after, "page.html");
    // The two header lines take 16 bytes each, so searching from byte 40 starts inside the hunk
    // line and finds its end.
    EXPECT_EQ(diff.substr(0, diff.find('\n', 40) + 1),
              "--- a/page.html\n+++ b/page.html\n@@ -1,200000 +1,200000 @@\n");
    // 32 bytes of header and 26 of hunk line, then both texts in full with one sign before each of
    // the 400000 lines. An equal size leaves no room for context lines or a second hunk.
    EXPECT_EQ(diff.size(), 32 + 26 + before.size() + after.size() + 2 * 200000);
}

} // namespace
