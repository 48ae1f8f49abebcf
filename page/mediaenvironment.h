#pragma once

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
