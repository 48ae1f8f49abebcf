#include "unifieddiff.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Each line with its line break, the last one perhaps without.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// The work Myers' search may do, in steps along the diagonals, before it gives up.
constexpr std::size_t WorkBound = 50'000'000;
// And the most differing lines it looks for, which bounds what it keeps to trace the way back.
constexpr std::ptrdiff_t DifferenceBound = 1000;

// Marks the lines of `before` removed and of `after` added, between the lines both begin and
// end with. A shortest edit by Myers' greedy search; everything in between when past a bound.
void MarkChanges(const std::vector<std::string_view> &before, const std::vector<std::string_view> &after,
                 std::size_t first, std::size_t beforeEnd, std::size_t afterEnd, std::vector<bool> &removed,
                 std::vector<bool> &added)
{
    const auto n = static_cast<std::ptrdiff_t>(beforeEnd - first);
    const auto m = static_cast<std::ptrdiff_t>(afterEnd - first);
    const auto markAll = [&] {
        std::fill(removed.begin() + static_cast<std::ptrdiff_t>(first),
                  removed.begin() + static_cast<std::ptrdiff_t>(beforeEnd), true);
        std::fill(added.begin() + static_cast<std::ptrdiff_t>(first),
                  added.begin() + static_cast<std::ptrdiff_t>(afterEnd), true);
    };
    if (n == 0 || m == 0) {
        markAll();
        return;
    }
    // Lines compared by a hash first, then by their bytes.
    std::vector<std::size_t> beforeHash(static_cast<std::size_t>(n)), afterHash(static_cast<std::size_t>(m));
    const std::hash<std::string_view> hash;
    for (std::ptrdiff_t index = 0; index < n; ++index)
        beforeHash[static_cast<std::size_t>(index)] = hash(before[first + static_cast<std::size_t>(index)]);
    for (std::ptrdiff_t index = 0; index < m; ++index)
        afterHash[static_cast<std::size_t>(index)] = hash(after[first + static_cast<std::size_t>(index)]);
    const auto same = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
        return beforeHash[static_cast<std::size_t>(x)] == afterHash[static_cast<std::size_t>(y)] &&
               before[first + static_cast<std::size_t>(x)] == after[first + static_cast<std::size_t>(y)];
    };

    const std::ptrdiff_t most = std::min(n + m, DifferenceBound);
    // v[k + most]: the furthest x reached on diagonal k = x - y. Each round's v is kept, from
    // diagonal -d to d, to trace the way back.
    std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * most + 3), 0);
    const auto at = [&](std::ptrdiff_t k) -> std::ptrdiff_t & {
        return v[static_cast<std::size_t>(k + most + 1)];
    };
    std::vector<std::vector<std::ptrdiff_t>> rounds;
    std::size_t work = 0;
    std::ptrdiff_t found = -1;
    for (std::ptrdiff_t d = 0; d <= most && found < 0; ++d) {
        rounds.emplace_back(v.begin() + (most + 1 - d), v.begin() + (most + 1 + d + 1));
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            std::ptrdiff_t x = k == -d || (k != d && at(k - 1) < at(k + 1)) ? at(k + 1) : at(k - 1) + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
                ++work;
            }
            at(k) = x;
            ++work;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        if (work > WorkBound)
            break;
    }
    if (found < 0) {
        markAll();
        return;
    }
    // Back from the end: in each round, the step that led to the diagonal, after its run of
    // equal lines.
    std::ptrdiff_t x = n, y = m;
    for (std::ptrdiff_t d = found; d > 0; --d) {
        const std::vector<std::ptrdiff_t> &round = rounds[static_cast<std::size_t>(d)];
        const auto previous = [&](std::ptrdiff_t k) { return round[static_cast<std::size_t>(k + d)]; };
        const std::ptrdiff_t k = x - y;
        const std::ptrdiff_t fromK = k == -d || (k != d && previous(k - 1) < previous(k + 1)) ? k + 1 : k - 1;
        const std::ptrdiff_t fromX = previous(fromK);
        const std::ptrdiff_t fromY = fromX - fromK;
        // The step itself: down is a line added, right a line removed.
        if (fromK == k + 1)
            added[first + static_cast<std::size_t>(fromY)] = true;
        else
            removed[first + static_cast<std::size_t>(fromX)] = true;
        x = fromX;
        y = fromY;
    }
}

struct Change {
    std::size_t before, beforeEnd; // the lines removed, [before, beforeEnd)
    std::size_t after, afterEnd;   // the lines added in their place
};

std::vector<Change> Changes(const std::vector<bool> &removed, const std::vector<bool> &added)
{
    std::vector<Change> changes;
    std::size_t i = 0, j = 0;
    while (i < removed.size() || j < added.size()) {
        if (i < removed.size() && j < added.size() && !removed[i] && !added[j]) {
            ++i;
            ++j;
            continue;
        }
        Change change{i, i, j, j};
        while (change.beforeEnd < removed.size() && removed[change.beforeEnd])
            ++change.beforeEnd;
        while (change.afterEnd < added.size() && added[change.afterEnd])
            ++change.afterEnd;
        changes.push_back(change);
        i = change.beforeEnd;
        j = change.afterEnd;
    }
    return changes;
}

// "l,n" as diff -u numbers a range: one line by its number alone, none by the line before it.
std::string Range(std::size_t start, std::size_t count)
{
    if (count == 1)
        return std::to_string(start + 1);
    return std::to_string(count == 0 ? start : start + 1) + ',' + std::to_string(count);
}

void AppendLine(std::string &diff, char mark, std::string_view line)
{
    diff += mark;
    diff += line;
    if (line.empty() || line.back() != '\n')
        diff += "\n\\ No newline at end of file\n";
}

std::string Quoted(std::string_view prefix, std::string_view name)
{
    const bool plain = std::none_of(name.begin(), name.end(), [](char character) {
        const auto byte = static_cast<unsigned char>(character);
        return byte <= 0x20 || byte == 0x7F || byte == '"' || byte == '\\';
    });
    if (plain)
        return std::string(prefix) + std::string(name);
    std::string quoted = "\"";
    quoted += prefix;
    for (const char character : name) {
        const auto byte = static_cast<unsigned char>(character);
        switch (byte) {
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                quoted += '\\';
                quoted += static_cast<char>('0' + (byte >> 6));
                quoted += static_cast<char>('0' + ((byte >> 3) & 7));
                quoted += static_cast<char>('0' + (byte & 7));
            } else {
                quoted += character;
            }
        }
    }
    quoted += '"';
    return quoted;
}

} // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view name,
                        std::size_t context)
{
    if (before == after)
        return {};
    const std::vector<std::string_view> beforeLines = Lines(before);
    const std::vector<std::string_view> afterLines = Lines(after);
    std::size_t first = 0;
    while (first < beforeLines.size() && first < afterLines.size() && beforeLines[first] == afterLines[first])
        ++first;
    std::size_t beforeEnd = beforeLines.size(), afterEnd = afterLines.size();
    while (beforeEnd > first && afterEnd > first && beforeLines[beforeEnd - 1] == afterLines[afterEnd - 1]) {
        --beforeEnd;
        --afterEnd;
    }
    std::vector<bool> removed(beforeLines.size()), added(afterLines.size());
    MarkChanges(beforeLines, afterLines, first, beforeEnd, afterEnd, removed, added);
    const std::vector<Change> changes = Changes(removed, added);

    std::string diff = "--- " + Quoted("a/", name) + "\n+++ " + Quoted("b/", name) + "\n";
    for (std::size_t group = 0; group < changes.size();) {
        // Changes whose unchanged lines between are no more than both contexts share a hunk.
        std::size_t last = group;
        while (last + 1 < changes.size() && changes[last + 1].before - changes[last].beforeEnd <= 2 * context)
            ++last;
        const Change &opening = changes[group];
        const Change &closing = changes[last];
        const std::size_t leading = std::min(context, opening.before);
        const std::size_t trailing = std::min(context, beforeLines.size() - closing.beforeEnd);
        const std::size_t beforeStart = opening.before - leading, afterStart = opening.after - leading;
        const std::size_t beforeCount = closing.beforeEnd + trailing - beforeStart;
        const std::size_t afterCount = closing.afterEnd + trailing - afterStart;
        diff += "@@ -" + Range(beforeStart, beforeCount) + " +" + Range(afterStart, afterCount) + " @@\n";
        std::size_t line = beforeStart;
        for (std::size_t index = group; index <= last; ++index) {
            const Change &change = changes[index];
            for (; line < change.before; ++line)
                AppendLine(diff, ' ', beforeLines[line]);
            for (std::size_t removedLine = change.before; removedLine < change.beforeEnd; ++removedLine)
                AppendLine(diff, '-', beforeLines[removedLine]);
            for (std::size_t addedLine = change.after; addedLine < change.afterEnd; ++addedLine)
                AppendLine(diff, '+', afterLines[addedLine]);
            line = change.beforeEnd;
        }
        for (; line < closing.beforeEnd + trailing; ++line)
            AppendLine(diff, ' ', beforeLines[line]);
        group = last + 1;
    }
    return diff;
}
