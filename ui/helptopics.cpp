/*
 * Keeps the wording of the built-in help in one constant table and hands it out by topic number,
 * as a title, as plain text or as an HTML pop-up. The number is an entry's position in the table
 * counted from one, so the order of the entries matters: moving one changes which control shows
 * which help. Title and text are read straight from the table, and the pop-up is put together from
 * those two, so the forms stay in step when an entry is edited. Nothing here keeps state, so the
 * functions can be called in any order.
 */
#include "helptopics.h"

#include <array>

namespace {

// One entry, written as plain text: angle brackets and quotes stand as they are, and only
// HelpTopicPopup escapes them. The array takes its size from HelpTopicCount. An entry too many
// does not compile, but one too few does and leaves the last slot with null pointers, so the count
// and the table must change together.
struct Topic {
    const char *title;
    // Written as adjacent literals, which join with nothing between them: each piece must end in
    // its own space where a word break is wanted.
    const char *text;
};

// clang-format off
constexpr std::array<Topic, HelpTopicCount> Topics{{
    {"Background (BGCOLOR)",
     "The colour of the whole page. The label shows its hexadecimal code, which Copy Code puts "
     "into the tag as BGCOLOR=\"#RRGGBB\". Right-click "
     "the code, or press Shift+F10 or the Menu key in the row's boxes and list, for the row's "
     "menu: Copy hex code, Copy rgb() and Copy hsl() copy the colour; Paste colour takes one from "
     "the clipboard; Pick from screen takes the colour of any pixel you click (the arrow keys and "
     "Enter aim and take, Esc cancels); Make readable (AA) and Make readable (AAA), where the row "
     "falls short, take the nearest readable colour; Contrast in the note tells its contrasts."},
    {"Text (TEXT)",
     "The colour of the page's body text. The label shows its hexadecimal code, which goes into "
     "the tag as TEXT=\"#RRGGBB\". Right-click "
     "the code, or press Shift+F10 or the Menu key in the row's boxes and list, for the row's "
     "menu: Copy hex code, Copy rgb() and Copy hsl() copy the colour; Paste colour takes one from "
     "the clipboard; Pick from screen takes the colour of any pixel you click (the arrow keys and "
     "Enter aim and take, Esc cancels); Make readable (AA) and Make readable (AAA), where the row "
     "falls short, take the nearest readable colour; Contrast in the note tells its contrasts."},
    {"Link Text (LINK)",
     "The colour of links the reader has not yet followed. The label shows its hexadecimal code, "
     "which goes into the tag as LINK=\"#RRGGBB\". Right-click "
     "the code, or press Shift+F10 or the Menu key in the row's boxes and list, for the row's "
     "menu: Copy hex code, Copy rgb() and Copy hsl() copy the colour; Paste colour takes one from "
     "the clipboard; Pick from screen takes the colour of any pixel you click (the arrow keys and "
     "Enter aim and take, Esc cancels); Make readable (AA) and Make readable (AAA), where the row "
     "falls short, take the nearest readable colour; Contrast in the note tells its contrasts."},
    {"Active Link (ALINK)",
     "The colour of a link while it is being clicked. The label shows its hexadecimal code, "
     "which goes into the tag as ALINK=\"#RRGGBB\". Right-click "
     "the code, or press Shift+F10 or the Menu key in the row's boxes and list, for the row's "
     "menu: Copy hex code, Copy rgb() and Copy hsl() copy the colour; Paste colour takes one from "
     "the clipboard; Pick from screen takes the colour of any pixel you click (the arrow keys and "
     "Enter aim and take, Esc cancels); Make readable (AA) and Make readable (AAA), where the row "
     "falls short, take the nearest readable colour; Contrast in the note tells its contrasts."},
    {"Visited Link (VLINK)",
     "The colour of links the reader has already followed. The label shows its hexadecimal code, "
     "which goes into the tag as VLINK=\"#RRGGBB\". Right-click "
     "the code, or press Shift+F10 or the Menu key in the row's boxes and list, for the row's "
     "menu: Copy hex code, Copy rgb() and Copy hsl() copy the colour; Paste colour takes one from "
     "the clipboard; Pick from screen takes the colour of any pixel you click (the arrow keys and "
     "Enter aim and take, Esc cancels); Make readable (AA) and Make readable (AAA), where the row "
     "falls short, take the nearest readable colour; Contrast in the note tells its contrasts."},
    {"Red",
     "Type the red part of the colour as a whole number from 0 to 255. The value takes effect "
     "when you leave the box (Tab or a click elsewhere). A number above 255 becomes 255, even "
     "written as +300 or 300.5; any other text that is not plain digits (-5, 12.5, letters, an "
     "empty box) puts the previous value back."},
    {"Green",
     "Type the green part of the colour as a whole number from 0 to 255. The value takes effect "
     "when you leave the box (Tab or a click elsewhere). A number above 255 becomes 255, even "
     "written as +300 or 300.5; any other text that is not plain digits (-5, 12.5, letters, an "
     "empty box) puts the previous value back."},
    {"Blue",
     "Type the blue part of the colour as a whole number from 0 to 255. The value takes effect "
     "when you leave the box (Tab or a click elsewhere). A number above 255 becomes 255, even "
     "written as +300 or 300.5; any other text that is not plain digits (-5, 12.5, letters, an "
     "empty box) puts the previous value back."},
    {"Copy Code",
     "Puts the finished <BODY> tag with all five colours on the clipboard, ready to paste into "
     "your page. Enter in a box or list presses this button; a value still being typed is not in "
     "the tag until you leave its box. Right-click (or Shift+F10) to copy the colours as CSS, or "
     "to paste the colours of a page or style sheet from the clipboard."},
    {"Reset Defaults",
     "Sets all five colours back to white background, black text, blue links, red active links "
     "and dark purple visited links, and shows the default entry in every list."},
    {"Quit",
     "Closes Colour Forge at once. Copy the tag first: the program keeps nothing."},
    {"Sample text",
     "Shows the body text colour on the background colour, as a browser would show your page."},
    {"Link sample",
     "Shows the link colour on the background colour."},
    {"Active link sample",
     "Shows the active link colour on the background colour."},
    {"Visited link sample",
     "Shows the visited link colour on the background colour."},
    {"<BODY ...> Attributes",
     "The five colour attributes of the <BODY> tag, each with its current hexadecimal code. Set "
     "a colour with the red, green and blue boxes or with a colour name."},
    {"Colour Names",
     "Pick one of 140 named colours for the attribute on the same row; an entry marked * is one "
     "of the sixteen HTML colour names. The choice takes effect when you leave the list. "
     "\"Default Colour(s)\" restores the attribute's default."},
}};
// clang-format on

} // namespace

QString HelpTopicTitle(int topic)
{
    // Zero is an ordinary input, the control table's mark for "no topic". Without the lower bound,
    // 0 - 1 would become a huge index once cast to an unsigned type.
    if (topic < 1 || topic > HelpTopicCount)
        return {};
    // Topic 1 reads slot 0 and topic 17 slot 16; topic 9, for example, reads slot 8, "Copy Code".
    return QString::fromUtf8(Topics[static_cast<std::size_t>(topic - 1)].title);
}

// The main window sets this as the accessible description of its controls, so it must stay free of
// markup, which a screen reader could read aloud.
QString HelpTopicText(int topic)
{
    if (topic < 1 || topic > HelpTopicCount)
        return {};
    return QString::fromUtf8(Topics[static_cast<std::size_t>(topic - 1)].text);
}

QString HelpTopicPopup(int topic)
{
    // Checked here as well as in the two lookups: otherwise a number out of range would give bare
    // tags around nothing, which is not an empty string.
    if (topic < 1 || topic > HelpTopicCount)
        return {};
    // Title and text are escaped one by one, before the tags are added. Unescaped, the title of
    // topic 16 would lose its "<BODY ...>", taken for a tag; escaping the joined string instead
    // would show the bold and paragraph tags as text.
    return QLatin1String("<b>") + HelpTopicTitle(topic).toHtmlEscaped() + QLatin1String("</b><p>") +
           HelpTopicText(topic).toHtmlEscaped() + QLatin1String("</p>");
}
