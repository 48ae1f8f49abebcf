#pragma once

#include <array>
#include <string>
#include <string_view>

class Clipboard;
class ColourModel;

// <BODY BGCOLOR="#..." TEXT="#..." LINK="#..." ALINK="#..." VLINK="#...">, from the
// five codes in attribute order, each taken as it is.
std::string ComposeBodyTag(const std::array<std::string, 5> &codes);

// The same five codes as a style sheet, one rule a line, joined by "\n" without a final one:
// body { background-color: #...; color: #...; } then a:link, a:visited and a:active.
std::string ComposeCss(const std::array<std::string, 5> &codes);

// "#" and the code as it is: "FFFFFF" gives "#FFFFFF".
std::string HexColourText(std::string_view code);

// "rgb(255, 128, 0)": the components in decimal.
std::string RgbFunctionText(int red, int green, int blue);

// Clears the clipboard first, so that a failure later leaves it empty rather than stale.
void CopyCode(const ColourModel &model, Clipboard &clipboard);
