#pragma once

#include "pagecolourreader.h"
#include "problemtext.h"
#include "rgbtext.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

// Per attribute, in attribute order: "RRGGBB", the words of the problem, or "" when nothing
// is there.
using Summary = std::array<std::string, 5>;

inline Summary Summarise(const PageColours &page)
{
    Summary summary;
    for (std::size_t index = 0; index < summary.size(); ++index) {
        const FoundColour &found = page.attributes[index];
        EXPECT_TRUE(!found.colour || !found.problem)
            << "a colour with a problem: " << ProblemText(*found.problem);
        summary[index] = found.colour    ? RgbText(found.colour)
                         : found.problem ? ProblemText(*found.problem)
                                         : "";
    }
    return summary;
}
