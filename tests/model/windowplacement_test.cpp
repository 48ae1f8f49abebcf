/*
 * Checks through a recording fake that centring places a window at half the difference between
 * screen and window size.
 */
#include "fakeplacement.h"
#include "windowplacement.h"

#include <gtest/gtest.h>

using Writes = std::vector<std::string>;

TEST(CentreOnScreen, WritesTopThenLeftKeepingFractions)
{
    // Left is (9600 - 8001) / 2 = 799.5, which integer division would cut to 799.
    FakePlacement window(9600, 7200, 8001, 5400);
    CentreOnScreen(window);
    EXPECT_EQ(window.writes, (Writes{"top=900", "left=799.5"}));
}

TEST(CentreOnScreen, AWindowLargerThanTheScreenGetsANegativePlace)
{
    FakePlacement window(9600, 7200, 12000, 9000);
    CentreOnScreen(window);
    EXPECT_EQ(window.writes, (Writes{"top=-900", "left=-1200"}));
}
