#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// What of an HTML page bears on its colours, read as HTML's tokenizer reads it: comments,
// doctypes and the text of script, title, textarea and the like hide what they hold, and
// a tag cut off by the end of the text is no tag.
struct PageMarkup {
    bool hasBody = false; // a complete <body> start tag
    // The first value of each colour attribute of the first <body> start tag, in attribute
    // order, as it stands between its quotes (character references are left alone).
    std::array<std::optional<std::string_view>, 5> colourAttributes;
    std::optional<std::string_view> style;     // that tag's style attribute
    std::vector<std::string_view> styleSheets; // the text of every <style> element, in order
};

PageMarkup ScanMarkup(std::string_view text);
