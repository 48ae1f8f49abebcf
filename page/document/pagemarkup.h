#pragma once

#include "document/htmltree.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One attribute of a start tag: the name in lower case, the value with its character
// references decoded.
struct TagAttribute {
    std::string name;
    std::string value;
};

// A tag's attributes in the order they stand; a repeated name is dropped, as HTML's
// tokenizer drops it.
using TagAttributes = std::vector<TagAttribute>;

// The value of an attribute, matched by its lower-case name.
std::optional<std::string_view> FindAttribute(const TagAttributes &attributes, std::string_view lowerName);

// A style sheet of the page: a <style> element's text or a <link rel=stylesheet>'s address.
struct MarkupSheet {
    bool linked = false;
    std::string_view text; // of a <style> element
    std::string address;   // of a link, as written
    std::string media;     // the media attribute, empty when there is none
    std::size_t end = 0;   // where its element ends in the text: a rule put there comes after it
};

// What of an HTML page bears on its colours, read as HTML's tokenizer reads it: comments,
// doctypes, template content and the text of script, title, textarea and the like hide
// what they hold, and a tag cut off by the end of the text is no tag.
struct PageMarkup {
    bool hasBody = false; // a <body> start tag that opened the body or added to it
    // The <html> and <body> start tags; later ones add the attributes the first lacks.
    TagAttributes html;
    TagAttributes body;
    std::vector<MarkupSheet> sheets;         // <style> elements of CSS and style sheet links, in order
    std::optional<std::string> colourScheme; // the content of the first <meta name=color-scheme>
    std::optional<std::string> base;         // the href of the first <base> that has one
    // No doctype before anything but whitespace and comments, or one that HTML keeps quirks
    // mode for.
    bool quirks = true;
    HtmlTree tree; // the page's elements, which point into its text
};

PageMarkup ScanMarkup(std::string_view text);
