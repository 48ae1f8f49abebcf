/*
 * Pins the content of NamedColourTable: the exact texts, the entries that carry a mark, and the
 * components of selected rows. Entry 0 is special, as its text depends on the attribute and is
 * obtained through DisplayText. The other 140 entries are read from the table directly.
 */
#include "namedcolourtable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(NamedColourTable, TextsAreStoredAsTheListsShowThem)
{
    // These spellings are compared letter by letter, including the irregular capitals and the
    // trailing mark, so tidying a text in the table breaks this test.
    const std::pair<int, const char *> texts[] = {{1, "Aliceblue"},  {3, "Aqua *"},       {14, "CadetBlue"},
                                                  {69, "Lightgrey"}, {128, "Springreen"}, {129, "Steelbue"},
                                                  {137, "White *"},  {140, "Yellowgreen"}};
    for (const auto &[index, text] : texts)
        EXPECT_EQ(DisplayText(Attribute::TEXT, index), text) << index;
    // BGCOLOR has the singular text, while the other four attributes share the plural one.
    EXPECT_EQ(DisplayText(Attribute::BGCOLOR, 0), "Default Colour");
    for (Attribute attribute : {Attribute::TEXT, Attribute::LINK, Attribute::ALINK, Attribute::VLINK})
        EXPECT_EQ(DisplayText(attribute, 0), "Default Colours");
}

TEST(NamedColourTable, SixteenHtmlNamesCarryTheMark)
{
    std::set<int> marked;
    std::set<std::string_view> distinct;
    for (int index = 1; index < NamedColourCount; ++index) {
        const std::string_view text = NamedColourTable[static_cast<std::size_t>(index)].displayText;
        distinct.insert(text);
        if (text.ends_with(" *"))
            marked.insert(index);
    }
    EXPECT_EQ(marked, (std::set<int>{3, 8, 10, 46, 51, 52, 77, 81, 96, 98, 113, 114, 123, 131, 137, 139}));
    // With 140 entries after entry 0, 140 distinct texts mean that no name occurs twice. Colours
    // may repeat, as entries 3 and 21 do.
    EXPECT_EQ(distinct.size(), 140u);
}

TEST(NamedColourTable, TellingRows)
{
    struct Row {
        int index;
        int red, green, blue;
    };
    // Includes pairs with equal colours, such as 46 and 80, and near twins such as 85 and
    // 147,112,219's mirror image at 106.
    const Row rows[] = {{3, 0, 255, 255},    {7, 255, 228, 196},  {12, 165, 42, 42},   {21, 0, 255, 255},
                        {24, 184, 134, 11},  {25, 169, 169, 169}, {46, 255, 0, 255},   {49, 255, 215, 0},
                        {51, 128, 128, 128}, {52, 0, 128, 0},     {69, 211, 211, 211}, {80, 255, 0, 255},
                        {81, 128, 0, 0},     {85, 147, 112, 219}, {96, 0, 0, 128},     {106, 219, 112, 147},
                        {113, 128, 0, 128},  {128, 0, 255, 127},  {129, 70, 130, 180}, {139, 255, 255, 0},
                        {140, 154, 205, 50}};
    for (const Row &row : rows) {
        const NamedColour &entry = NamedColourTable[static_cast<std::size_t>(row.index)];
        // The conversion to int gives both tuples the same type and makes a failure print the
        // components as numbers.
        EXPECT_EQ((std::tuple{int(entry.red), int(entry.green), int(entry.blue)}),
                  (std::tuple{row.red, row.green, row.blue}))
            << entry.displayText;
    }
}
