// The save alone, for the fault test to run under strace:
//   savetool PAGE EXPECTED NEW [named]
// saves the text of the file NEW over PAGE, which must hold the text of the file EXPECTED;
// `named` names the new file from the start, as where the file system has no unnamed files.
// Nothing is written before the save. Exit status 0 saved, 1 changed on disk, 2 failed,
// 64 for arguments it cannot use.
#include "files/pagefile.h"
#include "files/pagesave.h"

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "named")) {
        std::fprintf(stderr, "usage: savetool PAGE EXPECTED NEW [named]\n");
        return 64;
    }
    const PageFile expected = ReadPageFile(argv[2]);
    const PageFile text = ReadPageFile(argv[3]);
    if (!expected.Read() || !text.Read()) {
        std::fprintf(stderr, "savetool: cannot read %s\n", expected.Read() ? argv[3] : argv[2]);
        return 64;
    }
    const SavedPage saved = SavePage(argv[1], expected.text, text.text, SaveOptions{argc == 4});
    switch (saved.outcome) {
    case SavedPage::Outcome::Saved:
        return 0;
    case SavedPage::Outcome::ChangedOnDisk:
        std::fprintf(stderr, "savetool: %s\n", SaveProblemText(saved).c_str());
        return 1;
    case SavedPage::Outcome::Failed:
        std::fprintf(stderr, "savetool: %s\n", SaveProblemText(saved).c_str());
        return 2;
    }
    return 2;
}
