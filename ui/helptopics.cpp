#include "helptopics.h"

#include <QCoreApplication>

#include <array>

namespace {

// clang-format off
constexpr std::array<const char *, HelpTopicCount> Topics{
    // 1
    "<b>Background (BGCOLOR)</b><p>The colour of the whole page. The label shows its hexadecimal "
    "code, which Copy Code puts into the tag as BGCOLOR=\"#RRGGBB\".</p>",
    // 2
    "<b>Text (TEXT)</b><p>The colour of the page's body text. The label shows its hexadecimal code, "
    "which goes into the tag as TEXT=\"#RRGGBB\".</p>",
    // 3
    "<b>Link Text (LINK)</b><p>The colour of links the reader has not yet followed. The label shows "
    "its hexadecimal code, which goes into the tag as LINK=\"#RRGGBB\".</p>",
    // 4
    "<b>Active Link (ALINK)</b><p>The colour of a link while it is being clicked. The label shows its "
    "hexadecimal code, which goes into the tag as ALINK=\"#RRGGBB\".</p>",
    // 5
    "<b>Visited Link (VLINK)</b><p>The colour of links the reader has already followed. The label "
    "shows its hexadecimal code, which goes into the tag as VLINK=\"#RRGGBB\".</p>",
    // 6
    "<b>Red</b><p>Type the red part of the colour as a whole number from 0 to 255. The value takes "
    "effect when you leave the box (Tab or a click elsewhere); a number above 255 becomes 255, and "
    "anything that is not a whole number puts the previous value back.</p>",
    // 7
    "<b>Green</b><p>Type the green part of the colour as a whole number from 0 to 255. The value takes "
    "effect when you leave the box (Tab or a click elsewhere); a number above 255 becomes 255, and "
    "anything that is not a whole number puts the previous value back.</p>",
    // 8
    "<b>Blue</b><p>Type the blue part of the colour as a whole number from 0 to 255. The value takes "
    "effect when you leave the box (Tab or a click elsewhere); a number above 255 becomes 255, and "
    "anything that is not a whole number puts the previous value back.</p>",
    // 9
    "<b>Copy Code</b><p>Puts the finished &lt;BODY&gt; tag with all five colours on the clipboard, "
    "ready to paste into your page. Enter in a box or list presses this button; a value still being "
    "typed is not in the tag until you leave its box.</p>",
    // 10
    "<b>Reset Defaults</b><p>Sets all five colours back to white background, black text, blue links, "
    "red active links and dark purple visited links, and shows the default entry in every list.</p>",
    // 11
    "<b>Quit</b><p>Closes Colour Forge at once. Copy the tag first: the program keeps nothing.</p>",
    // 12
    "<b>Sample text</b><p>Shows the body text colour on the background colour, as a browser would "
    "show your page.</p>",
    // 13
    "<b>Link sample</b><p>Shows the link colour on the background colour.</p>",
    // 14
    "<b>Active link sample</b><p>Shows the active link colour on the background colour.</p>",
    // 15
    "<b>Visited link sample</b><p>Shows the visited link colour on the background colour.</p>",
    // 16
    "<b>&lt;BODY ...&gt; Attributes</b><p>The five colour attributes of the &lt;BODY&gt; tag, each "
    "with its current hexadecimal code. Set a colour with the red, green and blue boxes or with a "
    "colour name.</p>",
    // 17
    "<b>Colour Names</b><p>Pick one of 140 named colours for the attribute on the same row; an entry "
    "marked * is one of the sixteen HTML colour names. The choice takes effect when you leave the "
    "list. \"Default Colour(s)\" restores the attribute's default.</p>",
};
// clang-format on

} // namespace

QString HelpTopicText(int topic)
{
    if (topic < 1 || topic > HelpTopicCount)
        return {};
    return QCoreApplication::translate("HelpTopics", Topics[static_cast<std::size_t>(topic - 1)]);
}
