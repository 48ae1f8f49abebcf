/*
 * Runs a table of rows through EncodeSelectionText, which turns UTF-8 text into the bytes for a
 * requested target and reports the type those bytes really have. The table drives a single
 * parameterised test, so a new case is one more row. The rows pin three behaviours: UTF8_STRING
 * passes bytes through, STRING converts to Latin-1 with a question mark for what does not fit, and
 * TEXT picks Latin-1 when nothing is lost and UTF-8 otherwise.
 */
#include "selectiontext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The field target is what the requester asks for, and type is what the answer must declare. They
// differ in the TEXT rows, since TEXT is answered as STRING or UTF8_STRING.
struct EncodingCase {
    const char *name;
    TextTarget target;
    std::string utf8;
    TextTarget type;
    std::string bytes;
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const EncodingCase &row, std::ostream *out)
{
    *out << row.name;
}

// Pure ASCII, so its UTF-8 and Latin-1 bytes are the same and one constant serves as both input
// and expected output.
const std::string Tag =
    R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)";

class EncodeSelectionTextTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodeSelectionTextTest, GivesTheBytesAndTypeOfTheTarget)
{
    const EncodingCase &row = GetParam();
    const SelectionText text = EncodeSelectionText(row.target, row.utf8);
    EXPECT_EQ(text.type, row.type);
    EXPECT_EQ(text.bytes, row.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, EncodeSelectionTextTest,
    testing::Values(EncodingCase{"TagAsUtf8", TextTarget::UTF8_STRING, Tag, TextTarget::UTF8_STRING, Tag},
                    EncodingCase{"TagAsString", TextTarget::STRING, Tag, TextTarget::STRING, Tag},
                    EncodingCase{"TagAsText", TextTarget::TEXT, Tag, TextTarget::STRING, Tag},
                    EncodingCase{"Utf8KeepsEveryByte", TextTarget::UTF8_STRING, "gr\xC3\xBC\xE2\x82\xAC",
                                 TextTarget::UTF8_STRING, "gr\xC3\xBC\xE2\x82\xAC"},
                    EncodingCase{"StringTakesLatin1FromTwoBytes", TextTarget::STRING,
                                 "\xC2\xA0gr\xC3\xBC\xC3\xBF", TextTarget::STRING, "\xA0gr\xFC\xFF"},
                    EncodingCase{"StringMarksTheFirstCharacterBeyondLatin1", TextTarget::STRING, "\xC4\x80",
                                 TextTarget::STRING, "?"},
                    EncodingCase{"StringMarksAnLWithCaron", TextTarget::STRING, "\xC4\xBE",
                                 TextTarget::STRING, "?"},
                    EncodingCase{"StringMarksACharacterBeyondLatin1", TextTarget::STRING,
                                 "1\xE2\x82\xAC 2\xF0\x9F\x8E\xA8", TextTarget::STRING, "1? 2?"},
                    EncodingCase{"StringMarksEachByteThatIsNotUtf8", TextTarget::STRING, "a\xFF\xC3z\x80",
                                 TextTarget::STRING, "a??z?"},
                    EncodingCase{"StringMarksASequenceCutShortAtTheEnd", TextTarget::STRING, "a\xE2\x82",
                                 TextTarget::STRING, "a??"},
                    EncodingCase{"TextIsLatin1WhenNothingIsLost", TextTarget::TEXT, "gr\xC3\xBC\xC3\x9F",
                                 TextTarget::STRING, "gr\xFC\xDF"},
                    EncodingCase{"TextIsUtf8WhenLatin1WouldLoseACharacter", TextTarget::TEXT,
                                 "\xC3\xBC\xE2\x82\xAC", TextTarget::UTF8_STRING, "\xC3\xBC\xE2\x82\xAC"},
                    EncodingCase{"TextIsLatin1UpToItsLastCharacter", TextTarget::TEXT, "\xC3\xBF",
                                 TextTarget::STRING, "\xFF"},
                    EncodingCase{"TextIsUtf8FromTheFirstCharacterBeyondLatin1", TextTarget::TEXT, "\xC4\x80",
                                 TextTarget::UTF8_STRING, "\xC4\x80"},
                    EncodingCase{"TextIsUtf8ForAnLWithMiddleDot", TextTarget::TEXT, "\xC4\xBF",
                                 TextTarget::UTF8_STRING, "\xC4\xBF"},
                    EncodingCase{"TextIsUtf8RatherThanMarkBadBytes", TextTarget::TEXT, "a\xFF",
                                 TextTarget::UTF8_STRING, "a\xFF"},
                    EncodingCase{"EmptyStaysEmpty", TextTarget::STRING, "", TextTarget::STRING, ""}),
    [](const testing::TestParamInfo<EncodingCase> &row) { return std::string(row.param.name); });

} // namespace
