#include "loadedform.h"

namespace {

// A text typed into a name list, and what leaving the list does with it.
struct TypedCase {
    const char *name;
    Attribute attribute;
    const char *typed;
    const char *code;     // the row's code after leaving
    const char *listText; // what the list's field shows after leaving
    const char *note;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const TypedCase &row, std::ostream *out)
{
    *out << row.name;
}

class TypedName : public LoadedForm, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedName, AppliesTheNameItMeansOrGoesBackAndSaysWhy)
{
    view.TypeName(GetParam().attribute, GetParam().typed);
    form.LeaveNameList(GetParam().attribute);
    EXPECT_EQ(view.code(GetParam().attribute), GetParam().code);
    EXPECT_EQ(view.listText(GetParam().attribute), GetParam().listText);
    EXPECT_EQ(view.notes(),
              GetParam().note[0] ? std::vector<std::string>{GetParam().note} : std::vector<std::string>{});
}

// The list goes back to the entry it was last on, not to entry 0.
TEST_F(LoadedForm, ATextNamingNoColourGoesBackToTheEntryLastApplied)
{
    view.ChooseName(Attribute::LINK, 49);
    form.LeaveNameList(Attribute::LINK);
    view.TypeName(Attribute::LINK, "gol");

    form.LeaveNameList(Attribute::LINK);
    EXPECT_EQ(view.notes().back(), "\"gol\" names no colour: the LINK list is back on Gold.");
    EXPECT_EQ(view.listText(Attribute::LINK), "Gold");
    EXPECT_EQ(view.code(Attribute::LINK), "FFD700");
    EXPECT_EQ(form.UndoName(), "Name Gold for LINK");
}

TEST_F(LoadedForm, ALongTextIsQuotedByItsStart)
{
    view.TypeName(Attribute::TEXT, std::string(1000, 'x'));
    form.LeaveNameList(Attribute::TEXT);
    EXPECT_EQ(view.notes().back(),
              "\"" + std::string(40, 'x') + "…\" names no colour: the TEXT list is back on Default Colours.");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedName,
    testing::Values(
        TypedCase{"exact_text_with_mark", Attribute::TEXT, "Olive *", "808000", "Olive *", ""},
        TypedCase{"without_the_mark", Attribute::TEXT, "Olive", "808000", "Olive *", ""},
        TypedCase{"lower_case", Attribute::BGCOLOR, "navy", "000080", "Navy *", ""},
        TypedCase{"upper_case_name_without_mark", Attribute::LINK, "GOLD", "FFD700", "Gold", ""},
        TypedCase{"spaces_around_and_mark", Attribute::ALINK, "  navy * ", "000080", "Navy *", ""},
        TypedCase{"mixed_case_two_words", Attribute::VLINK, "cadetblue", "5F9EA0", "CadetBlue", ""},
        TypedCase{"entry_zero_in_lower_case", Attribute::BGCOLOR, "default colour", "FFFFFF",
                  "Default Colour", ""},
        // The table keeps its own spelling; CSS's is a colour all the same.
        TypedCase{"css_spelling_the_table_does_not_have", Attribute::TEXT, "Springgreen", "00FF7F",
                  "Springreen", "Took TEXT from what was typed in its list."},
        TypedCase{"part_of_a_name", Attribute::BGCOLOR, "Oli", "FFFFFF", "Default Colour",
                  "\"Oli\" names no colour: the BGCOLOR list is back on Default Colour."},
        TypedCase{"mark_only", Attribute::LINK, "*", "0000FF", "Default Colours",
                  "\"*\" names no colour: the LINK list is back on Default Colours."},
        TypedCase{"nothing", Attribute::ALINK, "", "FF0000", "Default Colours",
                  "No name typed: the ALINK list is back on Default Colours."}),
    [](const auto &testCase) { return std::string(testCase.param.name); });
