#pragma once

#include <functional>
#include <string_view>

// The selectors whose rules can set a colour of the BODY tag; a rule's selector list gives
// a set of them.
enum StyleSelector : unsigned {
    BodySelector = 1,
    LinkSelector = 2,      // a
    UnvisitedSelector = 4, // a:link
    VisitedSelector = 8,   // a:visited
    ActiveSelector = 16,   // a:active
};

struct StyleDeclaration {
    std::string_view property; // as written; compare it ASCII case-insensitively
    std::string_view value;    // without "!important", may hold comments
    bool important = false;
};

using DeclarationHandler = std::function<void(unsigned selectors, const StyleDeclaration &)>;

// Calls `handle` for each declaration of each rule whose selector list has at least one of
// the selectors above, in the order they stand. At-rules and their blocks, comments,
// nested rules and other selectors are passed over; the sheet ends where it is cut off,
// as CSS closes every open block at the end.
void ReadStyleSheet(std::string_view sheet, const DeclarationHandler &handle);

// The same for the declarations of a style attribute; `selectors` is passed on as it is.
void ReadDeclarations(std::string_view declarations, unsigned selectors, const DeclarationHandler &handle);
