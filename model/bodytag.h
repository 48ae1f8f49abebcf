#pragma once

#include <array>
#include <string>

class Clipboard;
class ColourModel;

// <BODY BGCOLOR="#..." TEXT="#..." LINK="#..." ALINK="#..." VLINK="#...">, from the
// five codes in attribute order, each taken as it is.
std::string ComposeBodyTag(const std::array<std::string, 5> &codes);

// Clears the clipboard first, so that a failure later leaves it empty rather than stale.
void CopyCode(const ColourModel &model, Clipboard &clipboard);
