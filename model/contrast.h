#pragma once

#include <cstdint>
#include <string>

// Contrast of two colours as the Web Content Accessibility Guidelines 2 measure it.

// Relative luminance, 0 for black to 1 for white, of a colour value
// (red + 256 * green + 65536 * blue).
double RelativeLuminance(std::int32_t colourValue);

// (lighter + 0.05) / (darker + 0.05): from 1 (no contrast) to 21 (black on white).
double ContrastRatio(std::int32_t first, std::int32_t second);

enum class ContrastVerdict { Fails, AA, AAA };

// Thresholds are compared exactly: 4.499 does not meet 4.5.
ContrastVerdict VerdictForNormalText(double ratio); // AA 4.5, AAA 7

// The least contrast between link and body text for links told apart by colour alone.
inline constexpr double LinkToTextMinimum = 3.0;

// A ratio as the program shows it: cut, not rounded, to two decimals, so that a shown 4.50
// always passes AA ("4.47:1").
std::string RatioText(double ratio);
// The same figure as a bare number, for data: "4.47".
std::string RatioNumberText(double ratio);
// "4.47:1, fails AA and AAA", "4.54:1, passes AA, fails AAA".
std::string ContrastVerdictText(double ratio);
// A link against the body text: "2.44:1, under 3:1" or "3.10:1, 3:1 reached".
std::string LinkToTextVerdictText(double ratio);
