/*
 * Checks how a single colour text, pasted or dropped, lands in a row: the code shown, the boxes
 * and the note. Each table row first pastes a background, then pastes the text under test into its
 * attribute, because a translucent colour depends on what lies beneath it. The drop test sends the
 * same kind of text through DropColour and also reads the list and the undo name.
 */
#include "loadedform.h"

#include <functional>

namespace {

// A text pasted into one row, on a background set first.
struct OneColourCase {
    const char *name;
    const char *background; // BGCOLOR's code before the paste
    Attribute attribute;
    const char *text;
    const char *code; // the row's code after
    const char *note;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const OneColourCase &row, std::ostream *out)
{
    *out << row.name;
}

// LoadedForm is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class OneColour : public LoadedForm, public testing::WithParamInterface<OneColourCase> {};

TEST_P(OneColour, GoesIntoTheRowAsAPickedColourDoes)
{
    form.PasteColour(Attribute::BGCOLOR, GetParam().background);
    form.PasteColour(GetParam().attribute, GetParam().text);
    EXPECT_EQ(view.code(GetParam().attribute), GetParam().code);
    ASSERT_FALSE(view.notes().empty());
    EXPECT_EQ(view.notes().back(), GetParam().note);
}

TEST_F(LoadedForm, ADroppedColourWritesTheBoxesAsAPickDoes)
{
    form.DropColour(Attribute::TEXT, "#f80");
    EXPECT_EQ(view.box(Attribute::TEXT, Component::Red) + "," + view.box(Attribute::TEXT, Component::Green) +
                  "," + view.box(Attribute::TEXT, Component::Blue),
              "255,136,0");
    // Red sits in the low byte and green in the next. #f80 doubles each digit to FF, 88 and 00, so
    // blue adds nothing.
    EXPECT_EQ(view.colour(Attribute::TEXT), 255 + 136 * 256);
    // No entry has #FF8800: the list shows none.
    EXPECT_EQ(view.listText(Attribute::TEXT), "");
    EXPECT_EQ(view.notes().back(), "Took TEXT from the dropped text.");
    EXPECT_EQ(form.UndoName(), "Drop on TEXT");
}

} // namespace

// Half black has alpha 128/255. Over navy, blue 128 keeps 127/255 of itself, 63.75, which rounds
// to 64, hex 40. BGCOLOR is blended over white instead, so its earlier 000080 plays no part and
// 255 becomes 127, hex 7F. The last two rows leave the attribute's colour as it was.
INSTANTIATE_TEST_SUITE_P(
    Texts, OneColour,
    testing::Values(OneColourCase{"hsl_space_syntax", "FFFFFF", Attribute::TEXT, "hsl(30 100% 50%)", "FF8000",
                                  "Took TEXT from the clipboard."},
                    OneColourCase{"short_hex", "FFFFFF", Attribute::LINK, "#f80", "FF8800",
                                  "Took LINK from the clipboard."},
                    OneColourCase{"hex_without_hash_and_spaces", "FFFFFF", Attribute::VLINK, " 400040\n",
                                  "400040", "Took VLINK from the clipboard."},
                    OneColourCase{"half_black_text_over_navy", "000080", Attribute::TEXT, "#00000080",
                                  "000040", "Took TEXT from the clipboard, as seen over the background."},
                    OneColourCase{"half_black_background_over_white", "000080", Attribute::BGCOLOR,
                                  "#00000080", "7F7F7F",
                                  "Took BGCOLOR from the clipboard, as seen over white."},
                    OneColourCase{"not_a_colour", "FFFFFF", Attribute::ALINK, "banana", "FF0000",
                                  "Nothing taken for ALINK from the clipboard (\"banana\"): not a colour."},
                    OneColourCase{"empty", "FFFFFF", Attribute::TEXT, "", "000000",
                                  "Nothing taken for TEXT from the clipboard: empty."}),
    [](const auto &testCase) { return std::string(testCase.param.name); });
