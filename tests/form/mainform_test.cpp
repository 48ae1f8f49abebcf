/*
 * Tests the main form through its public handlers, with a recording view, a clipboard and a window
 * placement that live in memory. A test usually loads the form, acts as the user on the view,
 * calls the handler the window would call, and then checks the view's log, its state, its notes or
 * the clipboard. Setting a box or a list on the view does not tell the form anything, so the
 * handler call has to follow. Tables of cases cover the handlers, unusable files and typed
 * colours, while the tests of pages write real files to the temporary folder and remove them.
 */
#include "fakeclipboard.h"
#include "fakeplacement.h"
#include "mainform.h"
#include "recordingview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tag for the colours a load sets, compared with what is copied after a reset.
const std::string DefaultTag =
    R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)";

// The form is declared last because it is built from references to the other three, which must
// exist before it and outlive it. The odd window width gives a centred position with a fraction:
// (9600 - 8001) / 2 = 799.5.
class MainFormTest : public testing::Test {
protected:
    RecordingView view;
    FakeClipboard clipboard;
    FakePlacement placement{9600, 7200, 8001, 5400};
    MainForm form{view, clipboard, placement};
};

} // namespace

TEST_F(MainFormTest, LoadCentresSetsDefaultsThenFillsTheListsInWindowOrder)
{
    form.Load();

    EXPECT_EQ(placement.writes, (std::vector<std::string>{"top=900", "left=799.5"}));
    // Only both ends of the log are compared. The last default colour must be shown before the
    // first list is selected, and the lists follow in the window's order. The preview value holds
    // red in the lowest byte, so 400040 is 64 + 64 * 65536 = 4194368.
    const std::string log = view.takeLog();
    const std::string fills =
        "Select(BGCOLOR,0) Select(TEXT,0) Select(LINK,0) Select(ALINK,0) Select(VLINK,0)";
    EXPECT_TRUE(log.starts_with("ShowCode(BGCOLOR,FFFFFF)")) << log;
    EXPECT_TRUE(log.ends_with("ShowColour(VLINK,4194368) " + fills)) << log;
    // Adding entries is not logged, so the filling of the lists is checked by their size.
    for (Attribute attribute : AllAttributes)
        EXPECT_EQ(view.names(attribute).size(), 141u);
}

// Each handler's calls on the view, after a load, from the user's action on.
struct HandlerCase {
    // Also the suffix of the test's name, so it must be unique in the table and consist of
    // letters, digits and underscores.
    const char *name;
    // Changes the view as the user would; whatever this logs is thrown away before the handler
    // runs.
    std::function<void(RecordingView &)> userAction;
    std::function<void(MainForm &)> handler;
    // The whole expected log, entries joined by single spaces, so an extra or a repeated call
    // fails as well.
    const char *log;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const HandlerCase &row, std::ostream *out)
{
    *out << row.name;
}

// Inherits the fixture and adds the table row, so every row starts with a fresh form and view.
class MainFormHandlers : public MainFormTest, public testing::WithParamInterface<HandlerCase> {};

TEST_P(MainFormHandlers, CallTheViewInOrder)
{
    form.Load();
    GetParam().userAction(view);
    // Drops the log of the load and of the user's action, leaving the handler's own calls to
    // compare.
    view.takeLog();
    GetParam().handler(form);
    EXPECT_EQ(view.takeLog(), GetParam().log);
}

// Preview values are red + green * 256 + blue * 65536: C80000 gives 200, and 00FFFF gives 65280 +
// 16711680 = 16776960. Entering 200 ends with Select -1, since no entry has that colour. The 300
// is cut to 255, which is the default blue again, so that list is not selected anew. A list choice
// writes its own digits into the boxes, hence "00" for aqua's red where a reset writes "0". After
// a reset the colours are applied in a different order from the one the boxes are filled in.
INSTANTIATE_TEST_SUITE_P(
    AfterLoad, MainFormHandlers,
    testing::Values(
        HandlerCase{"leave_box_with_200",
                    [](RecordingView &v) { v.Type(Attribute::TEXT, Component::Red, "200"); },
                    [](MainForm &f) { f.LeaveComponentBox(Attribute::TEXT, Component::Red); },
                    "Read(TEXT,Red) Read(TEXT,Red) ShowCode(TEXT,C80000) Read(TEXT,Red) Read(TEXT,Green) "
                    "Read(TEXT,Blue) ShowColour(TEXT,200) Select(TEXT,-1)"},
        HandlerCase{"leave_box_with_300_clamps_first",
                    [](RecordingView &v) { v.Type(Attribute::LINK, Component::Blue, "300"); },
                    [](MainForm &f) { f.LeaveComponentBox(Attribute::LINK, Component::Blue); },
                    "Read(LINK,Blue) ShowText(LINK,Blue,255) Read(LINK,Blue) ShowCode(LINK,0000FF) "
                    "Read(LINK,Red) Read(LINK,Green) Read(LINK,Blue) ShowColour(LINK,16711680)"},
        HandlerCase{"leave_list_on_aqua", [](RecordingView &v) { v.ChooseName(Attribute::BGCOLOR, 3); },
                    [](MainForm &f) { f.LeaveNameList(Attribute::BGCOLOR); },
                    "ReadNameIndex(BGCOLOR) ShowText(BGCOLOR,Red,00) ShowText(BGCOLOR,Green,255) "
                    "ShowText(BGCOLOR,Blue,255) Read(BGCOLOR,Red) Read(BGCOLOR,Green) Read(BGCOLOR,Blue) "
                    "ShowCode(BGCOLOR,00FFFF) Read(BGCOLOR,Red) Read(BGCOLOR,Green) Read(BGCOLOR,Blue) "
                    "ShowColour(BGCOLOR,16776960)"},
        HandlerCase{
            "leave_list_naming_nothing",
            [](RecordingView &v) { v.TypeName(Attribute::LINK, "no such colour"); },
            [](MainForm &f) { f.LeaveNameList(Attribute::LINK); },
            "ReadNameIndex(LINK) Select(LINK,0) ShowNote(\"no such colour\" names no colour: the LINK "
            "list is back on "
            "Default Colours.)"},
        HandlerCase{"copy_reads_the_model_only_and_says_so", [](RecordingView &) {},
                    [](MainForm &f) { f.ClickCopy(); }, "ShowNote(Copied the BODY tag.)"},
        HandlerCase{"reset_selects_entry_zero_without_applying", [](RecordingView &) {},
                    [](MainForm &f) { f.ClickResetDefaults(); },
                    "ShowCode(BGCOLOR,FFFFFF) ShowText(BGCOLOR,Red,255) ShowText(BGCOLOR,Green,255) "
                    "ShowText(BGCOLOR,Blue,255) ShowCode(TEXT,000000) ShowText(TEXT,Red,0) "
                    "ShowText(TEXT,Green,0) ShowText(TEXT,Blue,0) ShowCode(LINK,0000FF) ShowText(LINK,Red,0) "
                    "ShowText(LINK,Green,0) ShowText(LINK,Blue,255) ShowCode(ALINK,FF0000) "
                    "ShowText(ALINK,Red,255) ShowText(ALINK,Green,0) ShowText(ALINK,Blue,0) "
                    "ShowCode(VLINK,400040) ShowText(VLINK,Red,64) ShowText(VLINK,Green,0) "
                    "ShowText(VLINK,Blue,64) ShowCode(ALINK,FF0000) Read(ALINK,Red) Read(ALINK,Green) "
                    "Read(ALINK,Blue) ShowColour(ALINK,255) ShowCode(BGCOLOR,FFFFFF) Read(BGCOLOR,Red) "
                    "Read(BGCOLOR,Green) Read(BGCOLOR,Blue) ShowColour(BGCOLOR,16777215) "
                    "ShowCode(LINK,0000FF) Read(LINK,Red) Read(LINK,Green) Read(LINK,Blue) "
                    "ShowColour(LINK,16711680) ShowCode(TEXT,000000) Read(TEXT,Red) Read(TEXT,Green) "
                    "Read(TEXT,Blue) ShowColour(TEXT,0) ShowCode(VLINK,400040) Read(VLINK,Red) "
                    "Read(VLINK,Green) Read(VLINK,Blue) ShowColour(VLINK,4194368) Select(ALINK,0) "
                    "Select(BGCOLOR,0) Select(TEXT,0) Select(LINK,0) Select(VLINK,0)"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST_F(MainFormTest, CopyClearsTheClipboardThenPutsTheTagOfTheEnteredValues)
{
    form.Load();
    view.Type(Attribute::TEXT, Component::Red, "200");
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    // Typed but not left, so the value is not entered yet: the tag below keeps 0000FF for LINK.
    view.Type(Attribute::LINK, Component::Red, "17");

    form.ClickCopy();

    // The clipboard must be cleared before the new text is put, and each happens once.
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"Clear", "Put"}));
    EXPECT_EQ(clipboard.text,
              R"(<BODY BGCOLOR="#FFFFFF" TEXT="#C80000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)");
}

TEST_F(MainFormTest, ResetDefaultsUndoesEveryKindOfChange)
{
    form.Load();
    // Three kinds of change follow: a list choice that is applied, a box value beyond the range,
    // and a list text that is typed but not left.
    view.ChooseName(Attribute::TEXT, 49);
    form.LeaveNameList(Attribute::TEXT);
    view.Type(Attribute::BGCOLOR, Component::Red, "300");
    form.LeaveComponentBox(Attribute::BGCOLOR, Component::Red);
    view.TypeName(Attribute::LINK, "no such colour");

    form.ClickResetDefaults();
    form.ClickCopy();

    EXPECT_EQ(clipboard.text, DefaultTag);
    // The tag shows the codes only, so a box and the lists are checked separately. LINK's list was
    // on no entry before the reset.
    EXPECT_EQ(view.box(Attribute::TEXT, Component::Green), "0");
    for (Attribute attribute : AllAttributes)
        EXPECT_EQ(view.selected(attribute), 0);
}

TEST_F(MainFormTest, TakenColoursGoThroughTheBoxesAndTheNoteSaysWhat)
{
    form.Load();
    // A typed name still waiting in the list. The colour taken next replaces it, so the list ends
    // on no entry instead of Gold.
    view.TypeName(Attribute::TEXT, "Gold");
    view.takeLog();

    // One attribute can be taken and another refused in the same text, and the note reports both.
    // The note is returned here and not shown on the view, so the log below has no ShowNote.
    const MainForm::TakenNote note =
        form.TakeColours("<body text=#c0ffee vlink=transparent>", "page.html", "Drop");

    EXPECT_TRUE(note.tookAny);
    EXPECT_EQ(note.text, "Took TEXT from page.html.\nVLINK not taken: transparent.");
    // The three boxes are written before the first is read back, so the code is never made from a
    // mix of old and new parts. C0FFEE becomes 192, 255 and 238, and the preview 192 + 65280 +
    // 15597568 = 15663040.
    EXPECT_EQ(view.takeLog(), "ShowText(TEXT,Red,192) ShowText(TEXT,Green,255) ShowText(TEXT,Blue,238) "
                              "Read(TEXT,Red) Read(TEXT,Green) Read(TEXT,Blue) ShowCode(TEXT,C0FFEE) "
                              "Read(TEXT,Red) Read(TEXT,Green) Read(TEXT,Blue) ShowColour(TEXT,15663040) "
                              "Select(TEXT,-1)");
    EXPECT_EQ(view.code(Attribute::VLINK), "400040");
}

TEST_F(MainFormTest, TextTooLargeIsRefusedWhole)
{
    form.Load();
    // The tag's 18 characters come on top of a full 16 MiB of spaces. The tag stands first, so a
    // reader that merely cut the text at the limit would still find red and fail the test.
    const std::string huge = "<body bgcolor=red>" + std::string(16 * 1024 * 1024, ' ');
    const MainForm::TakenNote note = form.TakeColours(huge, "the clipboard", "Paste colours");
    EXPECT_FALSE(note.tookAny);
    EXPECT_EQ(note.text, "The clipboard could not be read: larger than 16 MiB.");
    EXPECT_EQ(view.code(Attribute::BGCOLOR), "FFFFFF");
}

struct FileCase {
    const char *name;
    // Runs after the folder has been created and puts into it whatever the case needs.
    std::function<std::string(const std::filesystem::path &directory)> make; // returns the path to read
    const char *note;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const FileCase &row, std::ostream *out)
{
    *out << row.name;
}

// Each row gets its own loaded form, so the check for the untouched background starts from the
// default.
class MainFormFiles : public MainFormTest, public testing::WithParamInterface<FileCase> {};

TEST_P(MainFormFiles, UnusableFilesChangeNothingAndSayWhy)
{
    // The process number and the row's name keep tests that run at the same time out of each
    // other's folders.
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() /
        ("colourforge-test-" + std::to_string(::getpid()) + GetParam().name);
    std::filesystem::create_directories(directory);
    form.Load();
    const std::string path = GetParam().make(directory);
    // The name to display is given apart from the path, so the note says page.html whatever the
    // file is really called.
    const MainForm::TakenNote note = form.TakeColoursFromFile(path, "page.html", "Drop");
    std::filesystem::remove_all(directory);
    EXPECT_FALSE(note.tookAny);
    // "@" stands for the file's folder.
    std::string expected = GetParam().note;
    // The folder is the parent of the path that was read. For the row that passes the directory
    // itself, that is the temporary folder one level up. The binary row's note has no "@" and is
    // compared as it stands.
    if (const std::size_t folder = expected.find('@'); folder != std::string::npos)
        expected.replace(folder, 1, std::filesystem::path(path).parent_path().string());
    EXPECT_EQ(note.text, expected);
    // Two of the files contain a red background near their start, so this would show a file that
    // was read in part.
    EXPECT_EQ(view.code(Attribute::BGCOLOR), "FFFFFF");
}

// The first four rows fail before any colour is looked for, each with its own reason. The binary
// one can be read but yields nothing, so its note is worded differently.
INSTANTIATE_TEST_SUITE_P(
    Refused, MainFormFiles,
    testing::Values(FileCase{"missing",
                             [](const auto &directory) { return (directory / "none.html").string(); },
                             "page.html in @ could not be read: no such file or directory."},
                    FileCase{"directory", [](const auto &directory) { return directory.string(); },
                             "page.html in @ could not be read: is a directory."},
                    FileCase{"fifo",
                             [](const auto &directory) {
                                 // Nothing writes to this fifo, so an ordinary blocking open for
                                 // reading would hang the test: it has to be refused for its kind.
                                 const std::string path = (directory / "fifo").string();
                                 ::mkfifo(path.c_str(), 0600);
                                 return path;
                             },
                             "page.html in @ could not be read: not a regular file."},
                    FileCase{"over_16_MiB",
                             [](const auto &directory) {
                                 const std::filesystem::path path = directory / "huge.html";
                                 // The temporary stream is closed at the end of the statement, so
                                 // the tag is in the file before its size is changed.
                                 std::ofstream(path) << "<body bgcolor=red>";
                                 // One byte over the limit, 16777217 in all; the added part reads
                                 // as zero bytes.
                                 std::filesystem::resize_file(path, 16 * 1024 * 1024 + 1);
                                 return path.string();
                             },
                             "page.html in @ could not be read: larger than 16 MiB."},
                    FileCase{"binary",
                             [](const auto &directory) {
                                 const std::filesystem::path path = directory / "junk";
                                 // The length is given because the text starts with a zero byte,
                                 // at which a plain C string would end.
                                 std::ofstream(path, std::ios::binary)
                                     << std::string("\0\xff\xfe<body\0bgcolor=red>", 20);
                                 return path.string();
                             },
                             "No colours found in page.html."}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// The focus passing through a list changes nothing: the list already shows the row's
// colour, by the first entry that has it, or shows nothing where no entry has it.
TEST_F(MainFormTest, AListLeftUntouchedKeepsWhatTheUserSetAndShowsIt)
{
    form.Load();
    view.Type(Attribute::TEXT, Component::Red, "200");
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    // No entry has the colour C80000, so the program put the list on none and it shows no text.
    EXPECT_EQ(view.listText(Attribute::TEXT), "");
    // The list was last set by the program and not chosen by the user, so leaving it must not
    // apply anything.
    form.LeaveNameList(Attribute::TEXT);
    EXPECT_EQ(view.code(Attribute::TEXT), "C80000");

    form.TakeColours("<body link=gold>", "page.html", "Open page.html");
    EXPECT_EQ(view.listText(Attribute::LINK), "Gold");
    // The same with a list that does stand on an entry: Gold was selected by the program, and the
    // colour stays.
    form.LeaveNameList(Attribute::LINK);
    EXPECT_EQ(view.code(Attribute::LINK), "FFD700");
    // Black is the body text's default: its list's first entry with that colour.
    form.TakeColours("<body text=black>", "page.html", "Open page.html");
    EXPECT_EQ(view.listText(Attribute::TEXT), "Default Colours");

    // Here the user picks the entry, so leaving the list does apply it: LINK goes from FFD700 back
    // to its own default, and the change becomes a step that can be undone.
    view.ChooseName(Attribute::LINK, 0);
    form.LeaveNameList(Attribute::LINK);
    EXPECT_EQ(view.code(Attribute::LINK), "0000FF");
    EXPECT_EQ(form.UndoName(), "Name Default Colours for LINK");
}

struct TypedColourCase {
    const char *name;
    // Put into the list as it stands, including any spaces around it.
    const char *typed;
    // The row's code after the list is left; 400040, VLINK's default, means the text was not
    // taken.
    const char *code;
    // The text the list shows afterwards; empty where a colour was taken that no entry has.
    const char *listText;
};

// GoogleTest finds this overload through the row's type, so it must stay in the same namespace as
// the struct.
void PrintTo(const TypedColourCase &row, std::ostream *out)
{
    *out << row.name;
}

class ColourTypedIntoAList : public testing::TestWithParam<TypedColourCase> {};

// A CSS colour typed into a list is taken as Paste colour takes it; a word that only looks
// like hexadecimal digits, or no colour at all, goes back.
TEST_P(ColourTypedIntoAList, IsTakenOrGoesBack)
{
    RecordingView view;
    FakeClipboard clipboard;
    FakePlacement placement{9600, 7200, 8055, 5400};
    MainForm form{view, clipboard, placement};
    form.Load();
    view.TypeName(Attribute::VLINK, GetParam().typed);
    // None of the typed texts is an entry's exact text, so the list's index is -1 and the form has
    // to work from the text.
    form.LeaveNameList(Attribute::VLINK);
    EXPECT_EQ(view.code(Attribute::VLINK), GetParam().code);
    EXPECT_EQ(view.listText(Attribute::VLINK), GetParam().listText);
}

// A colour that an entry has moves the list to that entry, as rgb(0 0 128) does to 000080.
// Half-transparent black is laid over the white background: 255 * 0.5 = 127.5, taken as 127 or 7F.
// "bad" consists of hexadecimal digits but has no number sign, so it counts as no colour.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColourTypedIntoAList,
    testing::Values(TypedColourCase{"rebeccapurple_has_no_entry", "rebeccapurple", "663399", ""},
                    TypedColourCase{"grey_is_gray", " grey ", "808080", "Gray *"},
                    TypedColourCase{"hex", "#ff8800", "FF8800", ""},
                    TypedColourCase{"rgb_of_an_entry", "rgb(0 0 128)", "000080", "Navy *"},
                    TypedColourCase{"see_through_over_the_background", "rgba(0, 0, 0, 0.5)", "7F7F7F", ""},
                    TypedColourCase{"bare_hex_word", "bad", "400040", "Default Colours"},
                    TypedColourCase{"transparent", "transparent", "400040", "Default Colours"},
                    TypedColourCase{"no_colour", "blah", "400040", "Default Colours"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST_F(MainFormTest, APickedPixelGoesToTheRowThePickWasForAndACancelledPickChangesNothing)
{
    form.Load();
    // The row is fixed when the pick starts; the pixel that arrives later carries only its colour.
    form.StartPick(Attribute::VLINK);
    form.TakePickedColour(Rgb{0x12, 0x34, 0x56});
    EXPECT_EQ(view.code(Attribute::VLINK), "123456");
    EXPECT_EQ(view.notes(), std::vector<std::string>{"Took VLINK from the screen: #123456."});

    form.StartPick(Attribute::BGCOLOR);
    form.CancelPick();
    // A pixel that comes in after the cancel must be dropped: the background stays white and no
    // second note appears.
    form.TakePickedColour(Rgb{0, 0, 0});
    EXPECT_EQ(view.code(Attribute::BGCOLOR), "FFFFFF");
    EXPECT_EQ(view.notes().size(), 1u);
    EXPECT_FALSE(form.IsPicking());
}

TEST_F(MainFormTest, EachWayInNamesItsSourceInTheNote)
{
    form.Load();
    // These three show their note on the view themselves, unlike TakeColours, which returns it.
    form.PasteColours("<body text=red>");
    form.DropText("<body link=lime>");
    // The caller supplies the reason and the form builds the sentence around it.
    form.DropUnreadable("http://example.org/page.html", "not a local file");
    EXPECT_EQ(view.notes(), (std::vector<std::string>{
                                "Took TEXT from the clipboard.", "Took LINK from the dropped text.",
                                "http://example.org/page.html could not be read: not a local file."}));
}

// A page without a doctype is in quirks mode, where "ffeedd" is a colour; an XHTML file is
// XML, which has none.
TEST_F(MainFormTest, XhtmlFilesAreNeverInQuirksMode)
{
    const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                            ("colourforge-test-" + std::to_string(::getpid()) + "-xhtml");
    std::filesystem::create_directories(directory);
    // A colour without its number sign, on a page without a doctype: the one value that tells the
    // two ways of reading apart.
    const std::string page =
        "<html><head><style>body { background-color: ffeedd }</style></head><body></body></html>";
    // Both files hold the same bytes, so the difference in the result can come only from the
    // file's name.
    for (const char *name : {"page.html", "page.xhtml"})
        std::ofstream(directory / name) << page;
    form.Load();
    const bool tookFromHtml =
        form.TakeColoursFromFile((directory / "page.html").string(), "page.html", "Drop").tookAny;
    const bool tookFromXhtml =
        form.TakeColoursFromFile((directory / "page.xhtml").string(), "page.xhtml", "Drop").tookAny;
    // Both results are stored first, so the folder can go before the checks.
    std::filesystem::remove_all(directory);
    EXPECT_TRUE(tookFromHtml);
    EXPECT_FALSE(tookFromXhtml);
}

// Every copy says what went to the clipboard; Enter in a box copies before the box is left.
TEST_F(MainFormTest, CopiesSayWhatWentToTheClipboard)
{
    form.Load();
    // Pairs an action with the note it must leave. The functions hold references to the fixture's
    // form, which lives as long as the test. The text given to ClickCopy names a box whose value
    // is still being typed, and the note warns that the value is not in the copy.
    const std::pair<std::function<void()>, std::string> copies[] = {
        {[&] { form.ClickCopy(); }, "Copied the BODY tag."},
        {[&] { form.ClickCopy("TEXT Red"); },
         "Copied the BODY tag, without the value still being typed in TEXT Red: Tab enters it."},
        {[&] { form.CopyCss(); }, "Copied the colours as CSS."},
        {[&] { form.CopyHexCode(Attribute::LINK); }, "Copied LINK as #0000FF."},
        {[&] { form.CopyRgb(Attribute::VLINK); }, "Copied VLINK as rgb(64, 0, 64)."},
        {[&] { form.CopyHsl(Attribute::VLINK); }, "Copied VLINK as hsl(300, 100%, 12.5%)."},
    };
    for (const auto &[copy, note] : copies) {
        copy();
        // An assertion that stops the test, as back() on an empty list is undefined.
        ASSERT_FALSE(view.notes().empty());
        EXPECT_EQ(view.notes().back(), note);
    }
    // The last copy replaced the earlier ones. VLINK is 64, 0, 64: the lightness is 32 / 255,
    // about 12.5%, and red equal to blue without green gives the hue 300.
    EXPECT_EQ(clipboard.text, "hsl(300, 100%, 12.5%)");
}

TEST_F(MainFormTest, TheDarkReadingSaysWhenThePageHasNoDarkScheme)
{
    form.Load();
    // The page has no rules for a dark scheme, so both readings agree and the note says so in a
    // second line.
    form.PasteColours("<body text=maroon>", ColourScheme::Dark);
    EXPECT_EQ(view.notes().back(),
              "Took TEXT from the clipboard, read in the dark scheme.\nThe dark reading is the same as the "
              "light one: the page has no dark scheme of its own.");
    // The colour is set inside the dark media query alone, so the two readings differ and the
    // second line is gone.
    form.PasteColours("<style>@media (prefers-color-scheme: dark) { body { color: #eee } }</style><body>",
                      ColourScheme::Dark);
    EXPECT_EQ(view.notes().back(), "Took TEXT from the clipboard, read in the dark scheme.");
}

// The page last opened or dropped, read again in the dark scheme, as one step.
TEST_F(MainFormTest, TheLastPageIsReadAgainInTheDarkScheme)
{
    form.Load();
    // Before any page was read this must do nothing but explain itself, and there must still be no
    // last file.
    form.ReadLastFileInDarkScheme();
    EXPECT_EQ(view.notes().back(), "No page has been opened or dropped yet to read again.");
    EXPECT_FALSE(form.HasLastFile());

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("colourforge-dark-" + std::to_string(::getpid()) + ".html");
    // The two schemes set different text colours, and the dark one alone sets a background, so the
    // second reading has to change one row and take another for the first time.
    std::ofstream(path) << "<style>body { color: #111 } @media (prefers-color-scheme: dark) { body { color: "
                           "#eee; background: #222 } }</style><body>";
    form.OpenFile(path.string(), "page.html");
    // Opening uses the light reading: #111 widens to 111111.
    EXPECT_EQ(view.code(Attribute::TEXT), "111111");
    form.ReadLastFileInDarkScheme();
    // The file stays in place until the second reading is done.
    std::filesystem::remove(path);
    EXPECT_EQ(view.code(Attribute::TEXT), "EEEEEE");
    EXPECT_EQ(view.code(Attribute::BGCOLOR), "222222");
    EXPECT_EQ(view.notes().back(), "Took BGCOLOR, TEXT from page.html, read again in the dark scheme.");
    // Two rows changed, but one named step covers both.
    EXPECT_EQ(form.UndoName(), "Read page.html in the dark scheme");
}

// Saving writes what changed since the page was read, is no step of the history, and never
// writes over a page that changed on disk.
TEST_F(MainFormTest, SavingWritesTheChangedColoursIntoThePage)
{
    form.Load();
    // Without a page there is nowhere to write, and the note says why.
    form.SaveIntoLastFile();
    EXPECT_EQ(view.notes().back(), "No page has been opened or dropped yet to save the colours into.");

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("colourforge-save-" + std::to_string(::getpid()) + ".html");
    // Reads the file anew at each call, in binary mode, so the comparisons below are byte for
    // byte.
    const auto contents = [&path] {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    std::ofstream(path) << "<style>body { color: #111 }</style><body><p>x";
    form.OpenFile(path.string(), "page.html");
    // Remembered to check further down that undoing the paste leads straight back to the opening.
    const std::string step = form.UndoName();
    // Nothing differs from the page yet, so the save leaves the file alone and says so.
    form.SaveIntoLastFile();
    EXPECT_EQ(view.notes().back(), "page.html already shows these colours: nothing was written.");

    form.PasteColour(Attribute::TEXT, "#222222");
    const std::string pasted = form.UndoName();
    form.SaveIntoLastFile();
    EXPECT_EQ(view.notes().back(), "Wrote TEXT into page.html: 1 value changed.");
    // Only the value changes, and 222222 is written as #222 in place of #111. The rest of the
    // page, with its unclosed paragraph, stays as it was.
    EXPECT_EQ(contents(), "<style>body { color: #222 }</style><body><p>x");
    // The newest step is still the paste, so the save added none of its own.
    EXPECT_EQ(form.UndoName(), pasted);
    // Undo changes the form and not the file, and one call is enough to get past the save.
    form.Undo();
    EXPECT_EQ(view.code(Attribute::TEXT), "111111");
    EXPECT_EQ(form.UndoName(), step);

    // Plays another program that rewrites the page after the form last read or wrote it.
    std::ofstream(path) << "<style>body { color: #333 }</style><body><p>x";
    form.SaveIntoLastFile();
    EXPECT_EQ(view.notes().back(),
              "page.html changed on disk since it was read: nothing was written.\n"
              "Read it again (Copy Code's menu, Read again) to start from what it holds now.");
    // The other program's text is still there, so the refused save wrote nothing at all.
    EXPECT_EQ(contents(), "<style>body { color: #333 }</style><body><p>x");
    // Reading the page again is the way out the note offers: the form now takes the other
    // program's #333.
    form.ReadLastFileAgain();
    EXPECT_EQ(view.code(Attribute::TEXT), "333333");
    std::filesystem::remove(path);
}
