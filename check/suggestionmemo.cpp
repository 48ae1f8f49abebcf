#include "suggestionmemo.h"

#include <functional>

namespace {

std::uint64_t ValueOf(Rgb colour)
{
    return colour.red | std::uint64_t{colour.green} << 8 | std::uint64_t{colour.blue} << 16;
}

} // namespace

std::size_t SuggestionMemo::KeyHash::operator()(const Key &key) const
{
    return std::hash<std::uint64_t>()(key.colours) ^ std::hash<double>()(key.minimum) * 31;
}

std::optional<Rgb> SuggestionMemo::Nearest(Rgb colour, const ContrastNeed &need)
{
    const ContrastNeed needs[] = {need};
    // A colour that reads already is its own answer, and costs one ratio.
    if (ReachesAll(colour, needs))
        return colour;
    const Key key{ValueOf(colour) | ValueOf(need.against) << 24, need.minimum};
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_found.find(key); found != m_found.end())
            return found->second;
    }
    // Searched unlocked: two threads may search the same colours once each, but none waits
    // on another's search.
    const std::optional<Rgb> nearest = NearestReadable(colour, needs);
    const std::lock_guard lock(m_mutex);
    m_found.emplace(key, nearest);
    return nearest;
}
