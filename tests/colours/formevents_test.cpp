/*
 * Drives LoadMainForm and ClickResetDefaults against a recording view and a fake window, then
 * compares the logged calls. What matters is their order, since loading and resetting select the
 * lists in different sequences. Both tests read the log with takeLog, and the second empties it
 * before the reset so that earlier calls do not count.
 */
#include "colourmodel.h"
#include "fakeplacement.h"
#include "formevents.h"
#include "namedcolourselection.h"
#include "recordingview.h"

#include <gtest/gtest.h>

TEST(LoadMainForm, CentresSetsDefaultsThenFillsTheListsInWindowOrder)
{
    RecordingView view;
    ColourModel model(view);
    FakePlacement window(9600, 7200, 8001, 5400);

    LoadMainForm(window, model, view);

    // Centring halves the free space: (7200 - 5400) / 2 is 900 and (9600 - 8001) / 2 is 799.5, so
    // the odd width shows that fractions are kept.
    EXPECT_EQ(window.writes, (std::vector<std::string>{"top=900", "left=799.5"}));
    const std::string log = view.takeLog();
    const std::string fills =
        "Select(BGCOLOR,0) Select(TEXT,0) Select(LINK,0) Select(ALINK,0) Select(VLINK,0)";
    EXPECT_TRUE(log.starts_with("ShowCode(BGCOLOR,FFFFFF)")) << log;
    EXPECT_TRUE(log.ends_with("ShowColour(VLINK,4194368) " + fills)) << log;
    for (Attribute attribute : AllAttributes)
        EXPECT_EQ(view.names(attribute).size(), 141u);
}

TEST(ClickResetDefaults, RestoresDefaultsAndShowsEntryZeroWithoutApplyingIt)
{
    RecordingView view;
    ColourModel model(view);
    FakePlacement window(9600, 7200, 8001, 5400);
    LoadMainForm(window, model, view);

    // Leaves three kinds of change behind: an applied entry, an out-of-range component and a name
    // that matches nothing.
    view.SelectColourName(Attribute::TEXT, 49);
    ApplyColourName(model, view, Attribute::TEXT);
    view.Type(Attribute::BGCOLOR, Component::Red, "300");
    model.EnterComponent(Attribute::BGCOLOR, Component::Red);
    view.TypeName(Attribute::LINK, "no such colour");
    view.takeLog();

    ClickResetDefaults(model, view);

    const std::string log = view.takeLog();
    EXPECT_TRUE(
        log.ends_with("Select(ALINK,0) Select(BGCOLOR,0) Select(TEXT,0) Select(LINK,0) Select(VLINK,0)"))
        << log;
    // The reset must not read the lists back, as it restores the colours without applying entry
    // zero.
    EXPECT_EQ(log.find("ReadNameIndex"), std::string::npos);
    EXPECT_EQ(view.box(Attribute::TEXT, Component::Green), "0");
    EXPECT_EQ(model.HexCode(Attribute::TEXT), "000000");
    EXPECT_EQ(view.selected(Attribute::LINK), 0);
}
