/*
 * Each page becomes one block of text, built in full and handed to the output in a single Write;
 * Finish adds the totals. Both look at m_first, which puts a blank line between blocks but none at
 * the very start of the output.
 */
#include "plainreport.h"

#include "contrast.h"
#include "outputfile.h"
#include "reporttext.h"

#include <array>

namespace {

// A text as long as the width or longer is returned whole, so it pushes the rest of its line to
// the right.
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string Verdict(const PageCheck &check)
{
    if (!check.Passes(ReadableLevel::AA))
        return "fails AA";
    return check.Passes(ReadableLevel::AAA) ? "passes AA and AAA" : "passes AA, fails AAA";
}

std::string Suggestion(const std::optional<Rgb> &colour)
{
    return colour ? HexCode(*colour) : "none on its lightness line";
}

// "nearest TEXT: #767676 for AA, #595959 for AAA"; one colour once where the levels agree.
std::string Suggestions(const CheckPair &pair, const PageCheck::Pair &result)
{
    const std::size_t aa = IndexOf(ReadableLevel::AA), aaa = IndexOf(ReadableLevel::AAA);
    std::string text = std::string("  nearest ") + std::string(AttributeName(pair.first)) + ": ";
    // Two empty suggestions compare equal too, so a pair that no colour helps says "none on its
    // lightness line for AA and AAA" once.
    if (!result.passes[aa] && result.suggestions[aa] == result.suggestions[aaa])
        return text + Suggestion(result.suggestions[aa]) + " for AA and AAA";
    if (!result.passes[aa])
        text += Suggestion(result.suggestions[aa]) + " for AA, ";
    // AddPage calls this only where AAA failed, so this part is needed even when AA passed and was
    // left out.
    return text + Suggestion(result.suggestions[aaa]) + " for AAA";
}

// "1 page", "2 pages"; the verb agrees: "1 passes", "2 pass".
std::string Counted(std::size_t count, const char *singular, const char *plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

} // namespace

PlainReport::PlainReport(OutputFile &output)
    : m_output(output)
{}

void PlainReport::AddPage(const PageCheck &check)
{
    std::string text = m_first ? "" : "\n";
    m_first = false;
    const std::string name = PlainText(check.file);
    // An unread page has no colours or pairs of its own to print, so its block ends here.
    if (!check.error.empty()) {
        m_output.Write(text + name + ": could not be read: " + PlainText(check.error) + "\n");
        return;
    }
    text += name + ": " + Verdict(check) + "\n ";
    for (Attribute attribute : AllAttributes)
        text += std::string(" ") + std::string(AttributeName(attribute)) + " " +
                HexCode(check.colours[IndexOf(attribute)]);
    text += "\n";
    for (std::size_t index = 0; index < CheckPairs.size(); ++index) {
        const CheckPair &pair = CheckPairs[index];
        const PageCheck::Pair &result = check.pairs[index];
        const std::string ratio = RatioText(result.ratio);
        // Ratios are aligned on the right in 7 columns: one of 5 characters gets 2 spaces. The
        // size is compared before subtracting because an unsigned difference would wrap round for
        // a longer text.
        text += "  " + Padded(std::string(pair.name), 15) +
                std::string(ratio.size() < 7 ? 7 - ratio.size() : 0, ' ') + ratio;
        for (ReadableLevel level : CheckLevels)
            text += std::string("  ") + std::string(LevelName(level)) +
                    (result.passes[IndexOf(level)] ? " pass" : " FAIL");
        if (!result.passes[IndexOf(ReadableLevel::AAA)])
            text += Suggestions(pair, result);
        text += "\n";
    }
    m_output.Write(text);
}

void PlainReport::Finish(const CheckSummary &summary)
{
    // Unreadable files are not counted as checked: 3 passing, 1 failing and 2 unreadable give
    // "Checked 4 pages: 3 pass AA, 1 fails AA; 2 could not be read."
    const std::size_t read = summary.passing + summary.failing;
    m_output.Write(std::string(m_first ? "" : "\n") + "Checked " + Counted(read, "page", "pages") + ": " +
                   Counted(summary.passing, "passes", "pass") + " AA, " +
                   Counted(summary.failing, "fails", "fail") + " AA; " + std::to_string(summary.unreadable) +
                   " could not be read.\n");
}
