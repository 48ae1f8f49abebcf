#pragma once

#include <string_view>

// How SVG and MathML spell names that the tokenizer has lowered: "foreignobject" is
// "foreignObject" in SVG. A name not in the tables comes back as it is.
std::string_view SvgElementName(std::string_view lowerName);
std::string_view SvgAttributeName(std::string_view lowerName);
std::string_view MathMlAttributeName(std::string_view lowerName);
