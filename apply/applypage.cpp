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
    return list.empty() ? "the colours" : list;
}

std::string ValueCount(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " value" : " values");
}

// A reason as a sentence's end: without a full stop of its own, which the sentence gives.
std::string_view WithoutStop(std::string_view reason)
{
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.remove_suffix(1);
    return reason;
}

} // namespace

AppliedPage PageApplied(const WrittenPage &written, const SavedPage &saved)
{
    AppliedPage applied;
    switch (written.outcome) {
    case WrittenPage::Outcome::Unchanged:
        applied.outcome = AppliedPage::Outcome::Unchanged;
        return applied;
    case WrittenPage::Outcome::Refused:
        applied.outcome = AppliedPage::Outcome::Refused;
        applied.reason = written.reason;
        return applied;
    case WrittenPage::Outcome::Written:
        break;
    }
    if (saved.outcome != SavedPage::Outcome::Saved) {
        applied.outcome = AppliedPage::Outcome::Unwritable;
        applied.reason = SaveProblemText(saved);
        return applied;
    }
    applied.outcome = AppliedPage::Outcome::Written;
    applied.changed = written.changed;
    applied.valuesChanged = written.valuesChanged;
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
    const WrittenPage written = WriteColoursIntoPage(page.Text(), colours, page.Options(dark));
    if (written.outcome == WrittenPage::Outcome::Written && dryRun) {
        AppliedPage applied;
        applied.outcome = AppliedPage::Outcome::WouldWrite;
        applied.changed = written.changed;
        applied.valuesChanged = written.valuesChanged;
        applied.diff = UnifiedDiff(page.Text(), written.text, path);
        return applied;
    }
    SavedPage saved{SavedPage::Outcome::Saved, 0};
    if (written.outcome == WrittenPage::Outcome::Written)
        saved = SavePage(path, page.Text(), written.text);
    return PageApplied(written, saved);
}

std::string ApplyNote(std::string_view file, const AppliedPage &applied)
{
    const std::string name(file);
    switch (applied.outcome) {
    case AppliedPage::Outcome::Written:
        return "Wrote " + AttributeList(applied.changed) + " into " + name + ": " +
               ValueCount(applied.valuesChanged) + " changed.";
    case AppliedPage::Outcome::WouldWrite:
        return "Would write " + AttributeList(applied.changed) + " into " + name + ": " +
               ValueCount(applied.valuesChanged) + " would change.";
    case AppliedPage::Outcome::Unchanged:
        return name + " already shows these colours: nothing was written.";
    case AppliedPage::Outcome::Refused:
        return name + " was not written: " + std::string(WithoutStop(applied.reason)) + ".";
    case AppliedPage::Outcome::Unreadable:
        return name + " could not be read: " + std::string(WithoutStop(applied.reason)) + ".";
    case AppliedPage::Outcome::Unwritable:
        return name + " could not be written: " + std::string(WithoutStop(applied.reason)) + ".";
    }
    return {};
}
