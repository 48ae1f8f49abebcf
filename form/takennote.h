#pragma once

#include "pagecolourreader.h"

#include <string>

// The note that tells the user what taking colours from a page did: which attributes were
// taken and from where, which were not and why (each reason once, with the attributes it
// holds for), which were blended, and which linked style sheets were not read. `source`
// names the page: "the clipboard", a file's name.
std::string ComposeTakenNote(const PageColours &found, const std::string &source);
