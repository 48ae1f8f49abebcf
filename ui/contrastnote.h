#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What a preview sample says about its readability: its contrast against the background
// and, for a link, against the body text. Ratios are shown cut, not rounded, to two
// decimals, so that a shown 4.50 always passes AA.
QString ContrastNote(const QString &sample, std::int32_t colour, std::int32_t background,
                     std::optional<std::int32_t> bodyText = std::nullopt);
