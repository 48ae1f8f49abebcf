/*
 * Checks the texts built from the five colour codes: the BODY tag, the CSS rules, and the hex and
 * rgb() forms of a single colour. The codes are passed in the order BGCOLOR, TEXT, LINK, ALINK,
 * VLINK. The CopyCode tests run the whole path, from text typed in the view through EnterComponent
 * into the model and then onto a fake clipboard that records its calls.
 */
#include "bodytag.h"
#include "colourmodel.h"
#include "fakeclipboard.h"
#include "recordingview.h"

#include <gtest/gtest.h>

#include <regex>

namespace {
const std::string DefaultTag =
    R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)";
}

TEST(ComposeBodyTag, DefaultCodesGiveTheExact86Characters)
{
    const std::string tag = ComposeBodyTag({"FFFFFF", "000000", "0000FF", "FF0000", "400040"});
    EXPECT_EQ(tag, DefaultTag);
    EXPECT_EQ(tag.size(), 86u);
}

// The composer neither validates nor pads: a short, empty or overlong code lands between the
// quotes unchanged, so codes must be well formed before they get here.
TEST(ComposeBodyTag, TakesEachCodeAsItIs)
{
    EXPECT_EQ(ComposeBodyTag({"A", "", "1234567", "00FFFF", "x"}),
              R"(<BODY BGCOLOR="#A" TEXT="#" LINK="#1234567" ALINK="#00FFFF" VLINK="#x">)");
}

TEST(CopyCode, ClearsThenPutsTheTagOfTheCurrentCodes)
{
    RecordingView view;
    ColourModel model(view);
    model.ResetDefaults();
    FakeClipboard clipboard;
    // Old content makes it visible that the copy replaces the text instead of adding to it.
    clipboard.text = "something older";

    CopyCode(model, clipboard);
    // Compared after a single copy, so the log must hold exactly this pair, with Clear first.
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"Clear", "Put"}));
    EXPECT_EQ(clipboard.text, DefaultTag);

    view.Type(Attribute::TEXT, Component::Red, "200");
    // Entering is what moves the typed 200 into the model, where it becomes C8 in the red pair of
    // the code.
    model.EnterComponent(Attribute::TEXT, Component::Red);
    CopyCode(model, clipboard);
    // The repeated copy must leave one tag on the clipboard, not two in a row.
    CopyCode(model, clipboard);
    EXPECT_EQ(clipboard.text,
              R"(<BODY BGCOLOR="#FFFFFF" TEXT="#C80000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)");
}

TEST(CopyCode, ATypedValueIsInTheTagOnlyOnceEntered)
{
    RecordingView view;
    ColourModel model(view);
    model.ResetDefaults();
    FakeClipboard clipboard;

    // There is no EnterComponent call after this, so the model still holds red 0 and the tag keeps
    // 000000 for TEXT.
    view.Type(Attribute::TEXT, Component::Red, "200");
    CopyCode(model, clipboard);
    EXPECT_EQ(clipboard.text, DefaultTag);
}

TEST(ComposeCss, DefaultCodesGiveTheFourRules)
{
    EXPECT_EQ(ComposeCss({"FFFFFF", "000000", "0000FF", "FF0000", "400040"}),
              "body { background-color: #FFFFFF; color: #000000; }\n"
              "a:link { color: #0000FF; }\n"
              "a:visited { color: #400040; }\n"
              "a:active { color: #FF0000; }");
}

TEST(ComposeCss, PutsEachAttributeInItsRule)
{
    // ALINK comes before VLINK in the codes but after it in the rules.
    EXPECT_EQ(ComposeCss({"111111", "222222", "333333", "444444", "555555"}),
              "body { background-color: #111111; color: #222222; }\n"
              "a:link { color: #333333; }\n"
              "a:visited { color: #555555; }\n"
              "a:active { color: #444444; }");
}

TEST(ColourTexts, HexAndRgbFunction)
{
    EXPECT_EQ(HexColourText("C80000"), "#C80000");
    EXPECT_EQ(RgbFunctionText(200, 0, 255), "rgb(200, 0, 255)");
    EXPECT_EQ(RgbFunctionText(0, 0, 0), "rgb(0, 0, 0)");
}
