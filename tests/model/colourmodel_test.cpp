/*
 * Drives ColourModel through a recording view and checks both the resulting state and the exact
 * sequence of view calls. A test types into a box of the view, then calls EnterComponent, which
 * reads the box, corrects or refuses the text, and refreshes the hex code and the colour number of
 * that attribute. State is compared on both sides, in the model and in what the view was shown.
 * Log tests depend on the fixture emptying the log after the initial reset, and on every step that
 * talks to the view keeping its order.
 */
#include "colourmodel.h"
#include "recordingview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a fresh model and view, already reset to the default colours and with an empty
// log.
class ColourModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        model.ResetDefaults();
        // Drops the entries written by the reset, so a log compared later starts with the calls of
        // the test itself.
        view.takeLog();
    }

    // Imitates a user who types and then leaves the box. Typing alone adds nothing to the log,
    // which is why the expected logs begin with a Read from EnterComponent.
    void Enter(Attribute attribute, Component component, const std::string &typed)
    {
        view.Type(attribute, component, typed);
        model.EnterComponent(attribute, component);
    }

    // Must stay declared before the model: members are initialised in declaration order, and the
    // model is constructed from this view.
    RecordingView view;
    ColourModel model{view};
};

// The field box is the text left in the box afterwards, which may differ from what was typed, and
// code is the whole six-digit code of TEXT, whose green and blue stay 0 in these rows.
struct EntryCase {
    const char *name;
    std::string typed;
    std::string box;
    std::string code;
    // Red is the lowest byte of the number, so with green and blue at 0 it equals the red
    // component.
    std::int32_t colour;
};

void PrintTo(const EntryCase &entry, std::ostream *out)
{
    *out << entry.name;
}

// Joins the prepared model of the fixture with a row parameter, which TEST_P needs and TEST_F does
// not.
class EnterComponentCases : public ColourModelTest, public testing::WithParamInterface<EntryCase> {};

} // namespace

TEST_F(ColourModelTest, DefaultsGiveTheStartUpCodesAndColours)
{
    // Indexed by IndexOf(attribute), so the rows must follow that order. The number has red lowest
    // and blue highest, the reverse of the hex code: 0000FF gives 255 * 65536 = 16711680, and
    // 400040 gives 64 + 64 * 65536 = 4194368.
    const std::pair<const char *, std::int32_t> expected[] = {
        {"FFFFFF", 16777215}, {"000000", 0}, {"0000FF", 16711680}, {"FF0000", 255}, {"400040", 4194368}};
    const char *boxes[5][3] = {
        {"255", "255", "255"}, {"0", "0", "0"}, {"0", "0", "255"}, {"255", "0", "0"}, {"64", "0", "64"}};
    for (Attribute attribute : AllAttributes) {
        const auto &[code, colour] = expected[IndexOf(attribute)];
        EXPECT_EQ(model.HexCode(attribute), code);
        EXPECT_EQ(view.code(attribute), code);
        EXPECT_EQ(model.ColourValue(attribute), colour);
        EXPECT_EQ(view.colour(attribute), colour);
        for (Component component : AllComponents)
            EXPECT_EQ(view.box(attribute, component), boxes[IndexOf(attribute)][IndexOf(component)]);
    }
}

// The red TEXT component starts at 200 here, so a refused text visibly goes back to it.
TEST_P(EnterComponentCases, LeavingTheRedTextBox)
{
    const EntryCase &entry = GetParam();
    // Has to come before the row's own text. The default red is 0, and a refusal would then be
    // hard to tell from a text read as zero.
    Enter(Attribute::TEXT, Component::Red, "200");
    Enter(Attribute::TEXT, Component::Red, entry.typed);

    EXPECT_EQ(view.box(Attribute::TEXT, Component::Red), entry.box);
    EXPECT_EQ(model.HexCode(Attribute::TEXT), entry.code);
    EXPECT_EQ(view.code(Attribute::TEXT), entry.code);
    EXPECT_EQ(model.ColourValue(Attribute::TEXT), entry.colour);
    EXPECT_EQ(view.colour(Attribute::TEXT), entry.colour);
}

// Digits up to 255 stay in the box as typed, while the code uses their value: 007 remains 007 but
// gives 07. A number above 255 is replaced by 255 in the box, and this also holds with a sign or a
// fraction, as in +300 and 300.5.
INSTANTIATE_TEST_SUITE_P(
    DigitTexts, EnterComponentCases,
    testing::Values(EntryCase{"two_hundred", "200", "200", "C80000", 200},
                    EntryCase{"zero", "0", "0", "000000", 0}, EntryCase{"nine", "9", "9", "090000", 9},
                    EntryCase{"ten", "10", "10", "0A0000", 10},
                    EntryCase{"sixteen", "16", "16", "100000", 16},
                    EntryCase{"leading_zeros_kept", "007", "007", "070000", 7},
                    EntryCase{"two_five_five_kept", "255", "255", "FF0000", 255},
                    EntryCase{"padded_255_kept", "0255", "0255", "FF0000", 255},
                    EntryCase{"just_above", "256", "255", "FF0000", 255},
                    EntryCase{"padded_300", "0300", "255", "FF0000", 255},
                    EntryCase{"far_above", "99999", "255", "FF0000", 255},
                    EntryCase{"beyond_any_integer", "99999999999999999999999", "255", "FF0000", 255},
                    EntryCase{"fraction_above", "300.5", "255", "FF0000", 255},
                    EntryCase{"signed_above", "+300", "255", "FF0000", 255}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// These are neither plain digits nor a decimal above 255, so the earlier 200 returns. The pair
// 12.5 here and 300.5 above shows the order of the checks: being above 255 is decided first, and
// only then must the text be all digits. An exponent is not evaluated, so 1e3 is refused and not
// treated as 1000.
INSTANTIATE_TEST_SUITE_P(RefusedTexts, EnterComponentCases,
                         testing::Values(EntryCase{"empty", "", "200", "C80000", 200},
                                         EntryCase{"letters", "abc", "200", "C80000", 200},
                                         EntryCase{"minus", "-5", "200", "C80000", 200},
                                         EntryCase{"plus", "+12", "200", "C80000", 200},
                                         EntryCase{"fraction", "12.5", "200", "C80000", 200},
                                         EntryCase{"fraction_of_255", "255.0", "200", "C80000", 200},
                                         EntryCase{"spaces", " 12 ", "200", "C80000", 200},
                                         EntryCase{"hexadecimal", "0x1F", "200", "C80000", 200},
                                         EntryCase{"exponent", "1e3", "200", "C80000", 200},
                                         EntryCase{"arabic_indic_digit", "\xd9\xa3", "200", "C80000", 200},
                                         EntryCase{"embedded_quote", "1\">", "200", "C80000", 200}),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

TEST_F(ColourModelTest, EnterComponentReadsTakesAndRefreshesOnlyItsAttribute)
{
    Enter(Attribute::TEXT, Component::Red, "200");
    // The first read serves the check against 255 and the second takes the value. After the code
    // is shown, all three boxes are read once more to work out the colour number.
    EXPECT_EQ(view.takeLog(), "Read(TEXT,Red) Read(TEXT,Red) ShowCode(TEXT,C80000) "
                              "Read(TEXT,Red) Read(TEXT,Green) Read(TEXT,Blue) ShowColour(TEXT,200)");
}

// If the box were read only once, or written after the second read, the model would take 300 and
// not the corrected 255. Here the 255 equals the default blue of LINK, so the code stays 0000FF.
TEST_F(ColourModelTest, AboveRangeIsWrittenBackBeforeTheSecondRead)
{
    Enter(Attribute::LINK, Component::Blue, "300");
    EXPECT_EQ(view.takeLog(), "Read(LINK,Blue) ShowText(LINK,Blue,255) Read(LINK,Blue) "
                              "ShowCode(LINK,0000FF) Read(LINK,Red) Read(LINK,Green) Read(LINK,Blue) "
                              "ShowColour(LINK,16711680)");
}

// The text comes back only after both reads, and it is the component held by the model, 64. The
// refresh still runs in full, although no value changed.
TEST_F(ColourModelTest, ARefusedTextGetsTheComponentBack)
{
    Enter(Attribute::VLINK, Component::Red, "x");
    EXPECT_EQ(view.takeLog(), "Read(VLINK,Red) Read(VLINK,Red) ShowText(VLINK,Red,64) "
                              "ShowCode(VLINK,400040) Read(VLINK,Red) Read(VLINK,Green) Read(VLINK,Blue) "
                              "ShowColour(VLINK,4194368)");
}

TEST_F(ColourModelTest, ResetDefaultsShowsInWindowOrderThenRefreshesInItsOwnOrder)
{
    model.ResetDefaults();
    // The first phase fills codes and boxes for every attribute. It has to be complete before the
    // refreshes, because they read the boxes to compute the colours.
    std::string expected =
        "ShowCode(BGCOLOR,FFFFFF) ShowText(BGCOLOR,Red,255) ShowText(BGCOLOR,Green,255) "
        "ShowText(BGCOLOR,Blue,255) "
        "ShowCode(TEXT,000000) ShowText(TEXT,Red,0) ShowText(TEXT,Green,0) ShowText(TEXT,Blue,0) "
        "ShowCode(LINK,0000FF) ShowText(LINK,Red,0) ShowText(LINK,Green,0) ShowText(LINK,Blue,255) "
        "ShowCode(ALINK,FF0000) ShowText(ALINK,Red,255) ShowText(ALINK,Green,0) ShowText(ALINK,Blue,0) "
        "ShowCode(VLINK,400040) ShowText(VLINK,Red,64) ShowText(VLINK,Green,0) ShowText(VLINK,Blue,64)";
    // The refresh order is alphabetical, unlike the window order of the first phase. Each second
    // string packs the code and the colour number around a comma.
    const std::pair<const char *, const char *> refreshes[] = {{"ALINK", "FF0000,255"},
                                                               {"BGCOLOR", "FFFFFF,16777215"},
                                                               {"LINK", "0000FF,16711680"},
                                                               {"TEXT", "000000,0"},
                                                               {"VLINK", "400040,4194368"}};
    for (const auto &[name, codeAndColour] : refreshes) {
        const std::string attribute = name;
        const std::string code = std::string(codeAndColour).substr(0, 6);
        // The code takes positions 0 to 5 and the comma position 6, so the number starts at 7:
        // from FF0000,255 this cuts 255.
        const std::string colour = std::string(codeAndColour).substr(7);
        expected += " ShowCode(" + attribute + "," + code + ") Read(" + attribute + ",Red) Read(" +
                    attribute + ",Green) Read(" + attribute + ",Blue) ShowColour(" + attribute + "," +
                    colour + ")";
    }
    EXPECT_EQ(view.takeLog(), expected);
}

TEST_F(ColourModelTest, ResetDefaultsUndoesEveryChange)
{
    Enter(Attribute::BGCOLOR, Component::Green, "17");
    // Entered as 300, so the box holds 255 when the reset must bring back 64.
    Enter(Attribute::VLINK, Component::Blue, "300");
    model.ResetDefaults();
    EXPECT_EQ(view.box(Attribute::BGCOLOR, Component::Green), "255");
    EXPECT_EQ(view.box(Attribute::VLINK, Component::Blue), "64");
    EXPECT_EQ(model.HexCode(Attribute::BGCOLOR), "FFFFFF");
    EXPECT_EQ(model.ColourValue(Attribute::VLINK), 4194368);
}
