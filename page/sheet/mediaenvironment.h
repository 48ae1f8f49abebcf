#pragma once

#include <optional>
#include <string_view>

// The screen a page is read for: a desktop browser window in light mode, or with the dark
// preference when the user asks for the dark reading.
struct MediaEnvironment {
    double width = 1280;
    double height = 800;
    bool dark = false;
};

// Whether a media query list holds: `screen and (min-width: 40em)`, `(prefers-color-scheme:
// dark)`, `print`. An empty list holds; a query that cannot be read holds nowhere.
bool MediaMatches(std::string_view queries, const MediaEnvironment &environment);

// Whether one feature as it stands in brackets holds ("min-width: 40em", "width > 600px");
// nothing for a feature Chromium does not know or a value it cannot read.
std::optional<bool> MediaFeatureHolds(std::string_view feature, const MediaEnvironment &environment);
