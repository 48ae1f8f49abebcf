/*
 * Checks which files are chosen when files and folders are given for checking, and in what order.
 * Most tests build a small tree in a folder of their own, with links, pipes or oddly named files,
 * and compare the paths found with a full list, so an extra, missing or misplaced path fails. The
 * first two use a ready-made site named by CHECK_SITE and only read from it. Paths reduces the
 * targets to their path text for these comparisons.
 */
#include "checktarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> Paths(const std::vector<CheckTarget> &targets)
{
    std::vector<std::string> paths;
    for (const CheckTarget &target : targets)
        paths.push_back(target.path);
    return paths;
}

// A folder of its own per test, removed after it.
class SiteFolder : public testing::Test {
protected:
    // The process number and the test's name keep tests that run at the same time apart. Whatever
    // an earlier run left under the same name is deleted first, as stray files would show up in
    // the walk.
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() /
                 ("colourforge-walk-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Creates any folders on the way and gives back the full path. The content is the same for
    // every file, since the tests look only at paths.
    std::string Make(const std::string &relative)
    {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "<body bgcolor=white>";
        return path.string();
    }
    std::string Root() const { return m_root.string(); }

private:
    std::filesystem::path m_root;
};

} // namespace

// The site made for these tests: the page in capitals and the .xhtml below nested/, the
// style sheets, the link that leads nowhere; not notes.txt.
TEST(FindCheckTargets, WalksTheTestSiteInOrder)
{
    const std::string site = CHECK_SITE;
    EXPECT_EQ(Paths(FindCheckTargets({site})), (std::vector<std::string>{
                                                   site + "/failing.html",
                                                   site + "/linked/page.html",
                                                   site + "/linked/site.css",
                                                   site + "/nested/b.xhtml",
                                                   site + "/nested/deeper/PAGE.HTM",
                                                   site + "/passing.html",
                                                   site + "/styles/scheme.css",
                                                   site + "/unreadable.html",
                                               }));
}

TEST(FindCheckTargets, AFolderGivenWithASlashGivesNoDoubleSlash)
{
    EXPECT_EQ(Paths(FindCheckTargets({std::string(CHECK_SITE) + "/styles/"})),
              (std::vector<std::string>{std::string(CHECK_SITE) + "/styles/scheme.css"}));
}

TEST_F(SiteFolder, SortsByBytesFolderByFolder)
{
    // Capitals sort before small letters, and "-" before "." before "/". Sorting whole paths would
    // therefore put a/z.html after a.htm; comparing the names folder by folder puts it before
    // a-b.html.
    for (const char *name : {"b.html", "B.html", "a/z.html", "a-b.html", "a.htm", "c/d/e.css"})
        Make(name);
    const std::string root = Root();
    // A folder's pages come where its name falls: "a" before "a-b.html" and "a.htm".
    EXPECT_EQ(Paths(FindCheckTargets({root})),
              (std::vector<std::string>{root + "/B.html", root + "/a/z.html", root + "/a-b.html",
                                        root + "/a.htm", root + "/b.html", root + "/c/d/e.css"}));
}

TEST_F(SiteFolder, TakesPageNamesInAnyCaseAndPassesOthersOver)
{
    // The first four end in known extensions in mixed case. The others are near misses: .xht, a
    // page name with .bak after it, .txt and no extension.
    for (const char *name : {"a.HTML", "b.Htm", "c.XHTML", "d.Css", "e.xht", "f.html.bak", "g.txt", "h"})
        Make(name);
    const std::string root = Root();
    EXPECT_EQ(
        Paths(FindCheckTargets({root})),
        (std::vector<std::string>{root + "/a.HTML", root + "/b.Htm", root + "/c.XHTML", root + "/d.Css"}));
}

TEST_F(SiteFolder, GivenFilesAreReadWhateverTheirNameAndInTheGivenOrder)
{
    // Names found in a walk are filtered, but those given directly are not: a text file, a missing
    // file and a page given twice all stay in the list.
    const std::string text = Make("notes.txt");
    const std::string page = Make("page.html");
    const std::string missing = Root() + "/missing.html";
    EXPECT_EQ(Paths(FindCheckTargets({page, text, missing, page})),
              (std::vector<std::string>{page, text, missing, page}));
}

TEST_F(SiteFolder, FollowsLinksButWalksNoFolderTwice)
{
    const std::string page = Make("real/page.html");
    // A link's target is taken from the folder the link is in, so this one leads from real/ back
    // to the root and would make an endless walk if it were followed each time.
    std::filesystem::create_directory_symlink("..", Root() + "/real/up");
    std::filesystem::create_directory_symlink("real", Root() + "/again");
    // Only folders are kept from being visited twice: this link and again/page.html lead to the
    // same file, and both are listed.
    std::filesystem::create_symlink("real/page.html", Root() + "/linked.html");
    // A broken link with a page's name stays in the list, while the one below has no such name and
    // is dropped.
    std::filesystem::create_symlink("nowhere.html", Root() + "/broken.html");
    std::filesystem::create_symlink("nowhere", Root() + "/broken-folder");
    const std::string root = Root();
    // "again" is walked first and leads to real/; the link back up from it ends there.
    EXPECT_EQ(
        Paths(FindCheckTargets({root})),
        (std::vector<std::string>{root + "/again/page.html", root + "/broken.html", root + "/linked.html"}));
}

TEST_F(SiteFolder, PassesOverWhatIsNoRegularFile)
{
    Make("page.html");
    // Opening a pipe to read it would wait for a writer, so it has to be left out despite its
    // name.
    ASSERT_EQ(::mkfifo((Root() + "/pipe.html").c_str(), 0600), 0);
    // A folder with a page's name is still walked as a folder.
    Make("folder.html/inner.css");
    const std::string root = Root();
    EXPECT_EQ(Paths(FindCheckTargets({root})),
              (std::vector<std::string>{root + "/folder.html/inner.css", root + "/page.html"}));
}

TEST_F(SiteFolder, PassesOverTheReportBeingWritten)
{
    Make("index.html");
    const std::string report = Make("report.html");
    // The report is recognised by device and inode number and not by its path, so another spelling
    // of the path would make no difference.
    struct stat status {};
    ASSERT_EQ(::stat(report.c_str(), &status), 0);
    EXPECT_EQ(Paths(FindCheckTargets({Root()}, FileIdentity{status.st_dev, status.st_ino})),
              (std::vector<std::string>{Root() + "/index.html"}));
}
