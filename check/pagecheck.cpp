/*
 * CheckFile turns a path into colours and CheckColours turns colours into verdicts. A file that
 * cannot be read, or whose text the colour reader refuses, comes back early with its reason in the
 * error field. Otherwise the gaps are filled and each pair is measured at each level. The memo
 * passed in is what one call can reuse from another.
 */
#include "pagecheck.h"

#include "contrast.h"
#include "files/filepage.h"
#include "problemtext.h"
#include "suggestionmemo.h"
#include "unsetcolours.h"

#include <algorithm>

namespace {

// Red goes in the lowest byte: {0x55, 0x1A, 0x8B} gives 85 + 256 * 26 + 65536 * 139 = 9116245.
std::int32_t ValueOf(Rgb colour)
{
    return colour.red + 256 * colour.green + 65536 * colour.blue;
}

} // namespace

// The error is tested first, so a file that could not be read passes at no level.
bool PageCheck::Passes(ReadableLevel level) const
{
    return error.empty() && std::all_of(pairs.begin(), pairs.end(),
                                        [level](const Pair &pair) { return pair.passes[IndexOf(level)]; });
}

PageCheck CheckColours(std::string file, const std::array<std::optional<Rgb>, 5> &colours,
                       SuggestionMemo &memo)
{
    PageCheck check;
    check.file = std::move(file);
    for (Attribute attribute : AllAttributes) {
        const std::optional<Rgb> &colour = colours[IndexOf(attribute)];
        check.colours[IndexOf(attribute)] = colour.value_or(UnsetColours[IndexOf(attribute)]);
        check.setByPage[IndexOf(attribute)] = colour.has_value();
    }
    for (std::size_t index = 0; index < CheckPairs.size(); ++index) {
        const CheckPair &pair = CheckPairs[index];
        const Rgb first = check.colours[IndexOf(pair.first)];
        const Rgb second = check.colours[IndexOf(pair.second)];
        PageCheck::Pair &result = check.pairs[index];
        result.ratio = ContrastRatio(ValueOf(first), ValueOf(second));
        for (ReadableLevel level : CheckLevels) {
            const double minimum = PairMinimum(pair, level);
            // The unrounded ratio is compared, and one equal to the minimum passes.
            result.passes[IndexOf(level)] = result.ratio >= minimum;
            // The second colour stays fixed here: a suggestion moves only the pair's first.
            result.suggestions[IndexOf(level)] =
                result.passes[IndexOf(level)] ? first : memo.Nearest(first, {second, minimum});
        }
    }
    return check;
}

PageCheck CheckFile(const std::string &path, bool dark, SuggestionMemo &memo)
{
    FilePage page(path);
    if (!page.Error().empty())
        return {path, page.Error(), {}, {}, {}};
    const PageColours found = ReadPageColours(page.Text(), page.Options(dark));
    if (found.refusal)
        return {path, ProblemText(*found.refusal), {}, {}, {}};
    std::array<std::optional<Rgb>, 5> colours;
    for (Attribute attribute : AllAttributes)
        colours[IndexOf(attribute)] = found.attributes[IndexOf(attribute)].colour;
    return CheckColours(path, colours, memo);
}
