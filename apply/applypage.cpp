/*
 * Takes one page file from reading through colouring to saving, then words the result as a
 * sentence. ApplyColoursToFile reads the file, has the writer put the colours into its text, and
 * either diffs the two texts for a dry run or saves the new one. PageApplied merges the writer's
 * outcome with the save's into one AppliedPage, and ApplyNote turns that into the sentence. Page
 * text is dropped before a result is returned.
 */
#include "applypage.h"

#include "attribute.h"
#include "files/filepage.h"
#include "unifieddiff.h"

namespace {

// "BGCOLOR, LINK", in the order of the BODY tag.
std::string AttributeList(const std::array<bool, 5> &changed)
{
    std::string list;
    for (Attribute attribute : AllAttributes) {
        if (!changed[IndexOf(attribute)])
            continue;
        if (!list.empty())
            list += ", ";
        list += AttributeName(attribute);
    }
    // With no flag set the sentence still needs an object, so general words stand in for the
    // names.
    return list.empty() ? "the colours" : list;
}

std::string ValueCount(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " value" : " values");
}

// A reason as a sentence's end: without a full stop of its own, which the sentence gives.
std::string_view WithoutStop(std::string_view reason)
{
    // Stops and spaces go in any mix: "disk full. ." becomes "disk full". A reason made only of
    // these ends up empty.
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.remove_suffix(1);
    return reason;
}

} // namespace

AppliedPage PageApplied(WrittenPage written, const SavedPage &saved)
{
    AppliedPage applied;
    // Only the text goes; the outcome and the changed values stay for ApplyNote.
    written.text.clear();
    switch (written.outcome) {
    case WrittenPage::Outcome::Unchanged:
        applied.outcome = AppliedPage::Outcome::Unchanged;
        break;
    case WrittenPage::Outcome::Refused:
        applied.outcome = AppliedPage::Outcome::Refused;
        break;
    case WrittenPage::Outcome::Written:
        if (saved.outcome == SavedPage::Outcome::Saved) {
            applied.outcome = AppliedPage::Outcome::Written;
        } else {
            applied.outcome = AppliedPage::Outcome::Unwritable;
            applied.reason = SaveProblemText(saved);
        }
        break;
    }
    // Moved last, because the switch above still reads the outcome.
    applied.written = std::move(written);
    return applied;
}

AppliedPage ApplyColoursToFile(const std::string &path, const ColoursToWrite &colours, bool dark, bool dryRun)
{
    FilePage page(path);
    if (const std::string error = page.Error(); !error.empty()) {
        AppliedPage applied;
        applied.outcome = AppliedPage::Outcome::Unreadable;
        applied.reason = error;
        return applied;
    }
    WrittenPage written = WriteColoursIntoPage(page.Text(), colours, page.Options(dark));
    // A dry run leaves here, before SavePage can be reached. An unchanged or refused page goes on
    // below, dry run or not.
    if (written.outcome == WrittenPage::Outcome::Written && dryRun) {
        AppliedPage applied;
        applied.outcome = AppliedPage::Outcome::WouldWrite;
        // The diff needs the new text, so it is made before that text is cleared.
        applied.diff = UnifiedDiff(page.Text(), written.text, path);
        written.text.clear();
        applied.written = std::move(written);
        return applied;
    }
    // Stands in when nothing is saved; PageApplied looks at it only for a written page.
    SavedPage saved{SavedPage::Outcome::Saved, 0};
    if (written.outcome == WrittenPage::Outcome::Written)
        saved = SavePage(path, page.Text(), written.text);
    return PageApplied(std::move(written), saved);
}

std::string ApplyNote(std::string_view file, const AppliedPage &applied, bool dark)
{
    const std::string name(file);
    switch (applied.outcome) {
    case AppliedPage::Outcome::Written:
    case AppliedPage::Outcome::Unchanged:
    case AppliedPage::Outcome::Refused:
        return WrittenPageNote(applied.written, file, dark);
    case AppliedPage::Outcome::WouldWrite:
        return "Would write " + AttributeList(applied.written.changed) + " into " + name +
               (dark ? " for the dark scheme" : "") + ": " + ValueCount(applied.written.valuesChanged) +
               " would change.";
    case AppliedPage::Outcome::Unreadable:
        return name + " could not be read: " + std::string(WithoutStop(applied.reason)) + ".";
    case AppliedPage::Outcome::Unwritable:
        return name + " could not be written: " + std::string(WithoutStop(applied.reason)) + ".";
    }
    // Reached only by a value outside the enumerators.
    return {};
}
