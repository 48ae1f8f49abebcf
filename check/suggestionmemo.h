#pragma once

#include "nearestreadable.h"
#include "rgb.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

// NearestReadable for one need, remembered: the pages of a site repeat a few colours, and a
// search walks a whole lightness line. Shared by the threads that check pages.
class SuggestionMemo {
public:
    std::optional<Rgb> Nearest(Rgb colour, const ContrastNeed &need);

private:
    struct Key {
        std::uint64_t colours; // the colour and the one it is against, 24 bits each
        double minimum;
        friend bool operator==(const Key &, const Key &) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const;
    };

    std::mutex m_mutex;
    std::unordered_map<Key, std::optional<Rgb>, KeyHash> m_found;
};
