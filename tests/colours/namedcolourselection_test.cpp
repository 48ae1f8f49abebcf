/*
 * Loads a MainForm on fakes and checks what leaving a name list does to the component boxes, the
 * hex code and the shown colour. A test chooses or types a name in the view, calls LeaveNameList
 * and then looks at the view, the model or the call log. Cases that must change nothing are
 * covered as closely as successful picks.
 */
#include "fakeclipboard.h"
#include "fakeplacement.h"
#include "mainform.h"
#include "namedcolourtable.h"
#include "recordingview.h"

#include <gtest/gtest.h>

namespace {

class NamedColourSelection : public testing::Test {
protected:
    // Loading fills the lists and logs many calls, so the log is emptied to give tests a clean
    // start.
    void SetUp() override
    {
        form.Load();
        view.takeLog();
    }

    void Pick(Attribute attribute, int index)
    {
        // The log is cleared between choosing and leaving, so it afterwards holds just the calls
        // made by LeaveNameList.
        view.ChooseName(attribute, index);
        view.takeLog();
        form.LeaveNameList(attribute);
    }

    std::string Boxes(Attribute attribute)
    {
        return view.box(attribute, Component::Red) + "," + view.box(attribute, Component::Green) + "," +
               view.box(attribute, Component::Blue);
    }

    // Members are built in the order they are declared: the form needs the three fakes first, and
    // the model reference needs the form.
    RecordingView view;
    FakeClipboard clipboard;
    FakePlacement placement{9600, 7200, 8055, 5400};
    MainForm form{view, clipboard, placement};
    const ColourModel &model = form.Model();
};

} // namespace

TEST_F(NamedColourSelection, FillPutsTheTableInEveryListOnEntryZero)
{
    for (Attribute attribute : AllAttributes) {
        ASSERT_EQ(view.names(attribute).size(), 141u);
        EXPECT_EQ(view.selected(attribute), 0);
        EXPECT_EQ(view.names(attribute)[0], DisplayText(attribute, 0));
        EXPECT_EQ(view.names(attribute)[128], "Springreen");
    }
}

TEST_F(NamedColourSelection, PickedEntriesGiveTheirComponents)
{
    struct Case {
        Attribute attribute;
        int index;
        const char *boxes;
        const char *code;
        // The shown colour is red + green * 256 + blue * 65536, so 255,215,0 gives 255 + 55040 =
        // 55295.
        std::int32_t colour;
    };
    // Entries 3 and 21 are both #00FFFF, yet the first puts "00" in the red box and the second
    // "0". The last row brings BGCOLOR back from the cyan picked earlier.
    const Case cases[] = {
        {Attribute::TEXT, 49, "255,215,0", "FFD700", 55295},
        {Attribute::BGCOLOR, 3, "00,255,255", "00FFFF", 16776960},
        {Attribute::LINK, 96, "0,0,128", "000080", 8388608},
        {Attribute::TEXT, 114, "255,0,0", "FF0000", 255},
        {Attribute::ALINK, 21, "0,255,255", "00FFFF", 16776960},
        {Attribute::VLINK, 0, "64,0,64", "400040", 4194368},
        {Attribute::BGCOLOR, 0, "255,255,255", "FFFFFF", 16777215},
    };
    for (const Case &c : cases) {
        Pick(c.attribute, c.index);
        EXPECT_EQ(Boxes(c.attribute), c.boxes) << c.index;
        EXPECT_EQ(model.HexCode(c.attribute), c.code) << c.index;
        EXPECT_EQ(view.code(c.attribute), c.code) << c.index;
        EXPECT_EQ(view.colour(c.attribute), c.colour) << c.index;
    }
}

TEST_F(NamedColourSelection, ApplyReadsOnceWritesTakesAndRefreshesItsOwnAttribute)
{
    Pick(Attribute::BGCOLOR, 3);
    // The boxes are written first and then read twice, once for the code and once for the colour.
    // The list index is read a single time, and no other attribute appears.
    EXPECT_EQ(view.takeLog(),
              "ReadNameIndex(BGCOLOR) ShowText(BGCOLOR,Red,00) ShowText(BGCOLOR,Green,255) "
              "ShowText(BGCOLOR,Blue,255) Read(BGCOLOR,Red) Read(BGCOLOR,Green) Read(BGCOLOR,Blue) "
              "ShowCode(BGCOLOR,00FFFF) Read(BGCOLOR,Red) Read(BGCOLOR,Green) Read(BGCOLOR,Blue) "
              "ShowColour(BGCOLOR,16776960)");
}

TEST_F(NamedColourSelection, AnIndexOutsideTheTableChangesNothing)
{
    // The typed 100 is 64 in hex, which makes the row #640000 and would reveal an unwanted reset
    // to black.
    view.Type(Attribute::TEXT, Component::Red, "100");
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    // The table's indices run from 0 to 140, so 141 is the first one past its end.
    for (int index : {141, 1000}) {
        Pick(Attribute::TEXT, index);
        EXPECT_EQ(view.takeLog(), "ReadNameIndex(TEXT)") << index;
    }
    // No entry at all shows no text, which names no colour; no entry has #640000 either, so
    // the list stays empty.
    for (int index : {-1, -2147483647 - 1}) {
        Pick(Attribute::TEXT, index);
        EXPECT_EQ(view.takeLog(),
                  "ReadNameIndex(TEXT) ShowNote(No name typed: the TEXT list is empty again, as no name has "
                  "its colour.)")
            << index;
    }
    EXPECT_EQ(Boxes(Attribute::TEXT), "100,0,0");
    EXPECT_EQ(model.HexCode(Attribute::TEXT), "640000");
}

TEST_F(NamedColourSelection, ATypedTextThatNamesNoEntryChangesNothing)
{
    // A near miss is not corrected, so the link keeps its default blue. The text "Steelbue" below
    // matches its entry exactly and gives 70,130,180, or #4682B4.
    view.TypeName(Attribute::LINK, "Sprngreen");
    form.LeaveNameList(Attribute::LINK);
    EXPECT_EQ(Boxes(Attribute::LINK), "0,0,255");

    view.TypeName(Attribute::LINK, "Steelbue");
    form.LeaveNameList(Attribute::LINK);
    EXPECT_EQ(model.HexCode(Attribute::LINK), "4682B4");
}

// Passing through a list is no choice: the typed value stays.
TEST_F(NamedColourSelection, LeavingAnUntouchedListKeepsTheRowsColour)
{
    view.Type(Attribute::TEXT, Component::Red, "100");
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    form.LeaveNameList(Attribute::TEXT);
    EXPECT_EQ(Boxes(Attribute::TEXT), "100,0,0");
    EXPECT_EQ(model.HexCode(Attribute::TEXT), "640000");
}
