// Make readable from the row's menu: the nearest readable colour taken as one step, the
// background where the row cannot read by itself, and the row's contrasts in the note.
#include "contrast.h"
#include "loadedform.h"

namespace {

class MakeReadable : public LoadedForm {
protected:
    void Enter(Attribute attribute, int red, int green, int blue)
    {
        const int values[] = {red, green, blue};
        for (Component component : AllComponents) {
            view.Type(attribute, component, std::to_string(values[IndexOf(component)]));
            form.LeaveComponentBox(attribute, component);
        }
    }
    std::string LastNote() const { return view.notes().empty() ? std::string() : view.notes().back(); }
};

} // namespace

TEST_F(MakeReadable, TakesTheNearestReadableColourAsOneStep)
{
    Enter(Attribute::TEXT, 0x77, 0x77, 0x77);
    const std::string before = Shown();
    ASSERT_EQ(form.ReadableChoiceFor(Attribute::TEXT, ReadableLevel::AA).colour, (Rgb{0x76, 0x76, 0x76}));
    form.MakeReadable(Attribute::TEXT, ReadableLevel::AA);
    EXPECT_EQ(view.code(Attribute::TEXT), "767676");
    EXPECT_EQ(view.box(Attribute::TEXT, Component::Red), "118");
    EXPECT_EQ(form.UndoName(), "Make readable for TEXT");
    EXPECT_EQ(LastNote(), "Made TEXT readable at AA: #777777 is now #767676.");
    form.Undo();
    EXPECT_EQ(Shown(), before);
}

TEST_F(MakeReadable, ARowThatAlreadyReadsStaysAndIsNoStep)
{
    const std::string undoBefore = form.UndoName();
    form.MakeReadable(Attribute::TEXT, ReadableLevel::AAA);
    EXPECT_EQ(view.code(Attribute::TEXT), "000000");
    EXPECT_EQ(form.UndoName(), undoBefore);
    EXPECT_EQ(LastNote(), "TEXT already reads at AAA.");
}

// The default link on white under black text must clear 4.5:1 and 3:1 at once.
TEST_F(MakeReadable, ALinkClearsTheBackgroundAndTheText)
{
    const std::optional<Rgb> link = form.ReadableChoiceFor(Attribute::LINK, ReadableLevel::AA).colour;
    ASSERT_TRUE(link.has_value());
    EXPECT_GE(ContrastRatio(ColourValueOf(*link), ColourValueOf({255, 255, 255})), 4.5);
    EXPECT_GE(ContrastRatio(ColourValueOf(*link), ColourValueOf({0, 0, 0})), 3.0);
    form.MakeReadable(Attribute::LINK, ReadableLevel::AA);
    EXPECT_EQ(view.colour(Attribute::LINK), ColourValueOf(*link));
    EXPECT_EQ(form.UndoName(), "Make readable for LINK");
}

// Grey text on a dark grey: no link colour clears both; a darker background lets this
// link read on it and keeps the text readable, and the note says what still fails.
TEST_F(MakeReadable, WhereTheLinkCannotTheBackgroundMoves)
{
    Enter(Attribute::BGCOLOR, 0x33, 0x33, 0x33);
    Enter(Attribute::TEXT, 0xCC, 0xCC, 0xCC);
    Enter(Attribute::LINK, 0x88, 0x88, 0x88);
    const MainForm::ReadableChoice choice = form.ReadableChoiceFor(Attribute::LINK, ReadableLevel::AA);
    EXPECT_EQ(choice.colour, std::nullopt);
    ASSERT_TRUE(choice.background.has_value());
    form.MakeReadable(Attribute::LINK, ReadableLevel::AA);
    EXPECT_EQ(view.code(Attribute::LINK), "888888");
    EXPECT_EQ(view.colour(Attribute::BGCOLOR), ColourValueOf(*choice.background));
    EXPECT_GE(ContrastRatio(ColourValueOf({0x88, 0x88, 0x88}), view.colour(Attribute::BGCOLOR)), 4.5);
    EXPECT_GE(ContrastRatio(ColourValueOf({0xCC, 0xCC, 0xCC}), view.colour(Attribute::BGCOLOR)), 4.5);
    EXPECT_EQ(form.UndoName(), "Make readable for LINK");
    EXPECT_NE(LastNote().find("so BGCOLOR moved: #333333 is now #"), std::string::npos) << LastNote();
    EXPECT_NE(LastNote().find("LINK is still under 3:1 against the body text."), std::string::npos);
}

// 7:1 on white and 3:1 against black ask for a luminance of exactly 0.1; white is already
// the background that gives a link most room.
TEST_F(MakeReadable, NothingHelpsAndTheNoteSaysSo)
{
    const MainForm::ReadableChoice choice = form.ReadableChoiceFor(Attribute::LINK, ReadableLevel::AAA);
    EXPECT_EQ(choice.colour, std::nullopt);
    EXPECT_EQ(choice.background, std::nullopt);
    const std::string before = Shown();
    form.MakeReadable(Attribute::LINK, ReadableLevel::AAA);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(LastNote().rfind("Nothing makes LINK readable at AAA", 0), 0u) << LastNote();
}

TEST_F(MakeReadable, TheRowsContrastsInTheNote)
{
    form.TellContrast(Attribute::LINK);
    EXPECT_EQ(LastNote(),
              "LINK on the background: 8.59:1, passes AA and AAA; against the body text: 2.44:1, under 3:1.");
    form.TellContrast(Attribute::TEXT);
    EXPECT_EQ(LastNote(), "TEXT on the background: 21.00:1, passes AA and AAA.");
    form.TellContrast(Attribute::BGCOLOR);
    EXPECT_EQ(LastNote(),
              "On the background: TEXT 21.00:1, passes AA and AAA, LINK 8.59:1, passes AA and AAA, "
              "ALINK 3.99:1, fails AA and AAA, VLINK 16.25:1, passes AA and AAA.");
}
