/*
 * Turns the result of reading a page into the note shown to the user, one sentence a line. A
 * refused page gives a single sentence and nothing else. Otherwise one pass over the attributes
 * sorts them into groups for taken, blended and not taken, which are written out in that order,
 * followed by the page's own links and the style sheet problems.
 */
#include "takennote.h"

#include "attribute.h"
#include "problemtext.h"

#include <cctype>
#include <utility>
#include <vector>

namespace {

std::string Capitalised(std::string text)
{
    // An empty string has no first character to change. The cast to unsigned char is needed
    // because toupper is undefined for negative char values.
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Attribute names gathered under one key each, in the order the keys first come.
class Groups {
public:
    void add(const std::string &key, Attribute attribute)
    {
        // Bound by reference, so the append below changes the stored entry itself. The linear
        // search keeps the keys in first-come order, which a sorted map would lose.
        for (auto &[existing, names] : m_groups)
            if (existing == key) {
                names.append(", ").append(AttributeName(attribute));
                return;
            }
        m_groups.emplace_back(key, AttributeName(attribute));
    }

    bool empty() const { return m_groups.empty(); }
    const std::vector<std::pair<std::string, std::string>> &entries() const { return m_groups; }

private:
    std::vector<std::pair<std::string, std::string>> m_groups; // key, names
};

// The attributes in the order the user reads them in the window.
constexpr Attribute NoteOrder[] = {Attribute::BGCOLOR, Attribute::TEXT, Attribute::LINK, Attribute::ALINK,
                                   Attribute::VLINK};

std::string HexText(Rgb colour)
{
    constexpr char Digits[] = "0123456789ABCDEF";
    std::string text = "#";
    // The high four bits come first: for 198, 198 >> 4 is 12, 'C', and 198 & 15 is 6, '6', giving
    // "C6".
    for (const std::uint8_t channel : {colour.red, colour.green, colour.blue})
        text.append({Digits[channel >> 4], Digits[channel & 15]});
    return text;
}

// "Most of the page's own links, inside .content, are #C60F0F."
std::string OwnLinksText(const OwnLinksColour &links)
{
    std::string text = links.count < links.total ? "Most of the page's own links" : "The page's own links";
    // Each phrase brings its own pair of commas, so the sentence still reads well for Browser,
    // which adds none.
    switch (links.place) {
    case OwnLinksColour::Place::Inside:
        text += ", inside " + links.selector + ",";
        break;
    case OwnLinksColour::Place::Rule:
        text += ", styled by " + links.selector + ",";
        break;
    case OwnLinksColour::Place::StyleAttributes:
        text += ", styled by their style attributes,";
        break;
    case OwnLinksColour::Place::Browser:
        break;
    }
    return text + " are " + HexText(links.colour) + ".";
}

} // namespace

std::string ComposeTakenNote(const PageColours &found, const std::string &source)
{
    // Only a source that starts with "the " gets a capital; a name such as page.html keeps its
    // spelling.
    if (found.refusal)
        return (source.starts_with("the ") ? Capitalised(source) : source) +
               " could not be read: " + ProblemText(*found.refusal) + ".";
    Groups taken;
    Groups notTaken;
    Groups blended;
    for (Attribute attribute : NoteOrder) {
        const FoundColour &colour = found.attributes[IndexOf(attribute)];
        // A colour with a remark is listed twice, as taken and as blended. A problem counts only
        // where there is no colour, and an attribute with neither stays out of the note.
        if (colour.colour) {
            taken.add(colour.source.empty() ? source : colour.source, attribute);
            if (colour.remark)
                blended.add(ProblemText(*colour.remark), attribute);
        } else if (colour.problem) {
            notTaken.add(ProblemText(*colour.problem), attribute);
        }
    }
    // One line for what was taken, then one for each kind of outcome.
    std::vector<std::string> lines;
    if (taken.empty()) {
        lines.push_back("No colours found in " + source + ".");
    } else {
        std::string line = "Took ";
        for (std::size_t index = 0; index < taken.entries().size(); ++index) {
            const auto &[from, names] = taken.entries()[index];
            // Two attributes from one source and a third from another read "Took A, B from
            // page.html; C from site.css."
            line.append(index == 0 ? "" : "; ").append(names).append(" from ").append(from);
        }
        lines.push_back(line + ".");
    }
    for (const auto &[reason, names] : blended.entries())
        lines.push_back(names + " " + reason + ".");
    for (const auto &[reason, names] : notTaken.entries())
        lines.push_back(names + " not taken: " + reason + ".");
    if (found.ownLinks)
        lines.push_back(OwnLinksText(*found.ownLinks));
    for (const PageProblem &problem : found.sheetProblems)
        lines.push_back(Capitalised(ProblemText(problem)) + ".");
    // There is a first line in every case: both branches on taken push one.
    std::string note = lines.front();
    for (std::size_t index = 1; index < lines.size(); ++index)
        note.append("\n").append(lines[index]);
    return note;
}
