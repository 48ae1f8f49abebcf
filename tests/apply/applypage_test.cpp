/*
 * Checks how colours are put into page files, from the one-line note about a single file up to
 * whole runs over several. The first tests build their results by hand and touch no disk, so they
 * pin down wording and the choice of outcome alone. The later ones write a page into a temporary
 * folder, run the code on it, and compare the status, the two output streams and the bytes left in
 * the file. RunOn captures those streams in memory, and TemporaryFolder must outlive the run
 * because its destructor deletes the page.
 */
#include "applypage.h"
#include "applyrun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr Rgb Cream{0xFF, 0xF8, 0xE7};
constexpr Rgb Ink{0x33, 0x33, 0x33};

// Builds a result as the code under test would leave it, so that the wording can be checked
// without a file. The changed flags stand in the order BGCOLOR, TEXT, LINK, ALINK, VLINK.
AppliedPage Applied(AppliedPage::Outcome outcome, std::array<bool, 5> changed = {}, std::size_t values = 0,
                    std::string reason = {})
{
    AppliedPage applied;
    applied.outcome = outcome;
    // The writer's own outcome has to agree with the overall one. Refused and Unchanged are passed
    // on as they are; for any other outcome, such as WouldWrite or Unwritable, the writer is taken
    // to have produced a text.
    applied.written.outcome = outcome == AppliedPage::Outcome::Refused     ? WrittenPage::Outcome::Refused
                              : outcome == AppliedPage::Outcome::Unchanged ? WrittenPage::Outcome::Unchanged
                                                                           : WrittenPage::Outcome::Written;
    applied.written.changed = changed;
    // A refusal comes from the writer, so its reason goes into the written part; reasons for
    // reading or saving failures go into the outer result. A reason put in the other place would
    // not be the one these tests mean to see in the note.
    applied.written.valuesChanged = values;
    (outcome == AppliedPage::Outcome::Refused ? applied.written.reason : applied.reason) = std::move(reason);
    return applied;
}

TEST(ApplyNote, SaysWhatBecameOfTheFile)
{
    using Outcome = AppliedPage::Outcome;
    // Flags one and three are set, so the note names BGCOLOR and LINK, in flag order and parted by
    // a comma.
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Written, {true, false, true, false, false}, 2)),
              "Wrote BGCOLOR, LINK into page.html: 2 values changed.");
    // A count of one takes the singular, "1 value changed".
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Written, {false, false, false, false, true}, 1)),
              "Wrote VLINK into page.html: 1 value changed.");
    // The count is independent of the names: five attributes are listed here but seven values
    // changed, so neither can be worked out from the other.
    EXPECT_EQ(ApplyNote("site/a.css", Applied(Outcome::Written, {true, true, true, true, true}, 7)),
              "Wrote BGCOLOR, TEXT, LINK, ALINK, VLINK into site/a.css: 7 values changed.");
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::WouldWrite, {false, true, false, true, false}, 1)),
              "Would write TEXT, ALINK into page.html: 1 value would change.");
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Unchanged)),
              "page.html already shows these colours: nothing was written.");
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Refused, {}, 0, "the page could not be read")),
              "page.html was not written: the page could not be read.");
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Unreadable, {}, 0, "no such file or directory")),
              "page.html could not be read: no such file or directory.");
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Unwritable, {}, 0, "permission denied")),
              "page.html could not be written: permission denied.");
    // A reason that ends a sentence of its own does not end this one twice.
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Unwritable, {}, 0, "it cannot.")),
              "page.html could not be written: it cannot.");
}

TEST(ApplyNote, SaysWhenTheColoursAreTheDarkSchemes)
{
    using Outcome = AppliedPage::Outcome;
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Written, {true, false, false, false, false}, 1), true),
              "Wrote BGCOLOR into page.html for the dark scheme: 1 value changed.");
    EXPECT_EQ(
        ApplyNote("page.html", Applied(Outcome::WouldWrite, {true, true, false, false, false}, 2), true),
        "Would write BGCOLOR, TEXT into page.html for the dark scheme: 2 values would change.");
    // With nothing written there are no attribute names, so the scheme is mentioned after "these
    // colours" instead of after the file name.
    EXPECT_EQ(ApplyNote("page.html", Applied(Outcome::Unchanged), true),
              "page.html already shows these colours in the dark scheme: nothing was written.");
}

TEST(PageApplied, FromTheWriterAndTheSave)
{
    // A writer's result with one changed value, used below with three different endings of the
    // save.
    WrittenPage written;
    written.outcome = WrittenPage::Outcome::Written;
    written.text = "<body bgcolor=#fff8e7>";
    written.changed = {true, false, false, false, false};
    written.valuesChanged = 1;
    const AppliedPage saved = PageApplied(written, {SavedPage::Outcome::Saved, 0});
    EXPECT_EQ(saved.outcome, AppliedPage::Outcome::Written);
    EXPECT_EQ(saved.written.changed, written.changed);
    EXPECT_EQ(saved.written.valuesChanged, 1u);
    // The whole page text is dropped from the result once it has been saved; the flags and the
    // count stay, since the note needs them.
    EXPECT_EQ(saved.written.text, "");

    // No error number comes with this ending, so the reason has to be derived from the outcome
    // itself.
    const AppliedPage changed = PageApplied(written, {SavedPage::Outcome::ChangedOnDisk, 0});
    EXPECT_EQ(changed.outcome, AppliedPage::Outcome::Unwritable);
    EXPECT_EQ(ApplyNote("page.html", changed),
              "page.html could not be written: the file changed on disk since it was read.");
    // Here the reason is the system's message for the error number, begun in lower case because it
    // stands in the middle of a sentence.
    const AppliedPage failed = PageApplied(written, {SavedPage::Outcome::Failed, ENOSPC});
    EXPECT_EQ(ApplyNote("page.html", failed), "page.html could not be written: no space left on device.");

    WrittenPage refused;
    refused.outcome = WrittenPage::Outcome::Refused;
    refused.reason = "the page could not be read";
    // When the writer refused there was nothing to save, so an empty save result is passed and the
    // refusal decides the outcome.
    EXPECT_EQ(PageApplied(refused, {}).outcome, AppliedPage::Outcome::Refused);
    EXPECT_EQ(ApplyNote("page.html", PageApplied(refused, {})),
              "page.html was not written: the page could not be read.");
    // A default WrittenPage counts as unchanged, again whatever the save result holds.
    EXPECT_EQ(PageApplied(WrittenPage{}, {}).outcome, AppliedPage::Outcome::Unchanged);
}

TEST(ColoursToApply, AsCopyCodeAndCopyAsCssWriteThem)
{
    // The order is BGCOLOR, TEXT, LINK, ALINK, VLINK. The style sheet below names a:visited before
    // a:active, yet has to give the same array, so colours are placed by their selector and not by
    // their position.
    const ColoursToWrite all = {Rgb{255, 255, 255}, Rgb{0, 0, 0}, Rgb{0, 0, 255}, Rgb{255, 0, 0},
                                Rgb{0x40, 0, 0x40}};
    EXPECT_EQ(
        ColoursToApply(
            R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)"),
        all);
    EXPECT_EQ(ColoursToApply("body { background-color: #FFFFFF; color: #000000; }\n"
                             "a:link { color: #0000FF; }\n"
                             "a:visited { color: #400040; }\n"
                             "a:active { color: #FF0000; }\n"),
              all);
    // The short form doubles each digit: #333 becomes 33 33 33, which is Ink. Colours the text
    // does not name stay empty.
    EXPECT_EQ(ColoursToApply(R"(<body bgcolor="#fff8e7" text="#333">)"),
              (ColoursToWrite{Cream, Ink, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(ColoursToApply("a:visited { color: #400040; }"),
              (ColoursToWrite{std::nullopt, std::nullopt, std::nullopt, std::nullopt, Rgb{0x40, 0, 0x40}}));
    // Text without a single colour gives no result at all, which differs from an array of five
    // empty entries. A BODY tag without attributes is treated the same way.
    EXPECT_EQ(ColoursToApply(""), std::nullopt);
    EXPECT_EQ(ColoursToApply("page.html"), std::nullopt);
    EXPECT_EQ(ColoursToApply("<BODY>"), std::nullopt);
}

// Owns one directory on disk for the length of a test. Copying is forbidden because two owners
// would both delete the same directory.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // pattern holds the real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "colourforge-apply-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_path = pattern;
    }
    ~TemporaryFolder() { fs::remove_all(m_path); }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // the statement, so the file is complete before its path is returned.
    std::string Write(const std::string &name, const std::string &text) const
    {
        std::ofstream(m_path / name, std::ios::binary) << text;
        return (m_path / name).string();
    }
    // Gives the file's exact bytes, or an empty text if it cannot be opened.
    std::string Read(const std::string &name) const
    {
        std::ifstream file(m_path / name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Only joins the names and creates nothing, which is how a test gets the path of a file that
    // does not exist.
    std::string Path(const std::string &name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

struct ApplyRun {
    int status;
    std::string out;
    std::string err;
};

// Runs RunApply with both streams redirected into memory and hands back the status with what was
// written to each.
ApplyRun RunOn(const ColoursToWrite &colours, const std::vector<std::string> &files,
               ApplyOptions options = {})
{
    char *outText = nullptr, *errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    // The pointer and the size belonging to a memory stream are only reliable after a flush or a
    // close, so they are not read until both streams are closed.
    std::FILE *out = ::open_memstream(&outText, &outSize);
    std::FILE *err = ::open_memstream(&errText, &errSize);
    const int status = RunApply(colours, files, options, out, err);
    std::fclose(out);
    std::fclose(err);
    // The lengths are given explicitly, so a zero byte in the output would not cut the text short.
    ApplyRun run{status, std::string(outText, outSize), std::string(errText, errSize)};
    // Closing a memory stream leaves its buffer to the caller, who must free it.
    std::free(outText);
    std::free(errText);
    return run;
}

// Six lines with both colours set on the third, so applying CreamAndInk changes exactly two
// values.
const std::string Page =
    "<!DOCTYPE html>\n<html>\n<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n<p>A page.</p>\n"
    "</body>\n</html>\n";
const ColoursToWrite CreamAndInk = {Cream, Ink, std::nullopt, std::nullopt, std::nullopt};

// UTF-16 with half a surrogate pair, which cannot be written back as it was.
std::string BrokenUtf16()
{
    // The byte order mark for little-endian text, so in each later pair the low byte comes first.
    std::string page = "\xFF\xFE";
    for (const char character : std::string("<body bgcolor=\"#FFFFFF\">")) {
        page += character;
        page += '\0';
    }
    // The length is needed because the first byte is zero and would otherwise end the string. The
    // pair reads as D800, a leading surrogate with nothing after it.
    page += std::string("\x00\xD8", 2);
    return page;
}

TEST(RunApply, WritesThenFindsNothingToWrite)
{
    TemporaryFolder folder;
    const std::string page = folder.Write("page.html", Page);
    const ApplyRun written = RunOn(CreamAndInk, {page});
    EXPECT_EQ(written.status, AppliedStatus);
    // Notes go to the error stream and leave standard output empty, so the diff of a dry run has
    // that stream to itself.
    EXPECT_EQ(written.err, "Wrote BGCOLOR, TEXT into " + page + ": 2 values changed.\n");
    EXPECT_EQ(written.out, "");
    const PageColours read = ReadPageColours(folder.Read("page.html"));
    EXPECT_EQ(read.attributes[0].colour, Cream);
    EXPECT_EQ(read.attributes[1].colour, Ink);

    // A second run with the same colours must leave the bytes alone and still count as success.
    const std::string after = folder.Read("page.html");
    const ApplyRun again = RunOn(CreamAndInk, {page});
    EXPECT_EQ(again.status, AppliedStatus);
    EXPECT_EQ(again.err, page + " already shows these colours: nothing was written.\n");
    EXPECT_EQ(folder.Read("page.html"), after);
}

TEST(RunApply, ADryRunPrintsTheDiffAndWritesNothing)
{
    TemporaryFolder folder;
    const std::string page = folder.Write("page.html", Page);
    const ApplyRun run = RunOn(CreamAndInk, {page}, {false, true});
    EXPECT_EQ(run.status, AppliedStatus);
    EXPECT_EQ(run.err, "Would write BGCOLOR, TEXT into " + page + ": 2 values would change.\n");
    EXPECT_EQ(run.out, "--- a/" + page + "\n+++ b/" + page +
                           "\n@@ -1,6 +1,6 @@\n <!DOCTYPE html>\n <html>\n"
                           "-<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n"
                           "+<body bgcolor=\"#FFF8E7\" text=\"#333333\">\n"
                           " <p>A page.</p>\n </body>\n </html>\n");
    EXPECT_EQ(folder.Read("page.html"), Page);
}

TEST(RunApply, EveryFileIsTriedAndTheHighestStatusCounts)
{
    TemporaryFolder folder;
    const std::string broken = folder.Write("broken.html", BrokenUtf16());
    const std::string missing = folder.Path("missing.html");
    const std::string page = folder.Write("page.html", Page);
    const ApplyRun run = RunOn(CreamAndInk, {broken, missing, page});
    // The refused file and the missing one each have a status of their own, and the refusal
    // outranks the other. The good page comes last, so its being written shows that earlier
    // failures do not stop the run.
    EXPECT_EQ(run.status, ApplyRefusedStatus);
    EXPECT_EQ(run.err,
              broken + " was not written: its UTF-16 text holds what cannot be written back as it was.\n" +
                  missing + " could not be read: no such file or directory.\n" + "Wrote BGCOLOR, TEXT into " +
                  page + ": 2 values changed.\n");
    EXPECT_EQ(folder.Read("broken.html"), BrokenUtf16());

    // The page already has its colours by now and succeeds, but a success earlier in the list must
    // not hide a later failure.
    EXPECT_EQ(RunOn(CreamAndInk, {page, missing}).status, ApplyUnreadableStatus);
    // An empty name gives the path of the folder itself, which opens as no page and counts as
    // unreadable.
    EXPECT_EQ(RunOn(CreamAndInk, {folder.Path("")}).status, ApplyUnreadableStatus);
}

TEST(RunApply, AFileThatCannotBeWritten)
{
    TemporaryFolder folder;
    const std::string page = folder.Write("page.html", Page);
    // Root writes whatever the permission bits say; an immutable file it cannot.
    int descriptor = ::open(page.c_str(), O_RDONLY);
    int flags = 0;
    // The flag is tried only for root, and setting it is reached only if reading the present flags
    // worked. The new bit stays in flags, so the other flags of the file are kept and this one can
    // be cleared again later.
    const bool immutable = ::geteuid() == 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                           ::ioctl(descriptor, FS_IOC_SETFLAGS, &(flags |= FS_IMMUTABLE_FL)) == 0;
    // Reading stays allowed, so the run gets past the read and fails at the write.
    if (::geteuid() != 0)
        fs::permissions(page, fs::perms::owner_read);
    const ApplyRun run = RunOn(CreamAndInk, {page});
    // The flag has to come off before anything can leave the test, since an immutable file could
    // not be deleted with the folder. That is why the skip and the checks come after this step.
    if (immutable) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
    }
    ::close(descriptor);
    if (::geteuid() == 0 && !immutable)
        GTEST_SKIP() << "running as root, where permission bits do not hold, on a file system that allows no "
                        "immutable flag";
    EXPECT_EQ(run.status, ApplyUnwritableStatus);
    // The two ways of blocking the write give different system errors: one for the immutable file,
    // the other for the permission bits.
    EXPECT_EQ(run.err, page + " could not be written: " +
                           (immutable ? "operation not permitted" : "permission denied") + ".\n");
    EXPECT_EQ(folder.Read("page.html"), Page);
}

TEST(RunApply, ANameIsWrittenOnOneLine)
{
    TemporaryFolder folder;
    // The name on disk holds a real line break. The note has to show it as a backslash and an n,
    // so that one file takes one line of output.
    const std::string page = folder.Write("two\nlines.html", Page);
    const ApplyRun run = RunOn(CreamAndInk, {page});
    EXPECT_EQ(run.status, AppliedStatus);
    EXPECT_EQ(run.err,
              "Wrote BGCOLOR, TEXT into " + folder.Path("two\\nlines.html") + ": 2 values changed.\n");
}

TEST(ApplyColoursToFile, TheDarkSchemeKeepsTheLightColours)
{
    TemporaryFolder folder;
    const std::string page = folder.Write("page.html", Page);
    const AppliedPage applied = ApplyColoursToFile(page, CreamAndInk, true);
    ASSERT_EQ(applied.outcome, AppliedPage::Outcome::Written) << applied.reason;
    const std::string text = folder.Read("page.html");
    // The same text is read twice: as the dark scheme it shows the new background, and read
    // plainly it still shows the white it began with.
    EXPECT_EQ(ReadPageColours(text, {.dark = true}).attributes[0].colour, Cream);
    EXPECT_EQ(ReadPageColours(text).attributes[0].colour, (Rgb{255, 255, 255}));
}

} // namespace
