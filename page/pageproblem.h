#pragma once

#include <string>

// Something found while reading a page that the user should hear about. The words for it
// are made in one place, ProblemText.
enum class ProblemKind {
    TooLarge,              // the page itself
    Empty,                 // an empty value
    Transparent,           // a fully transparent colour
    Unreadable,            // a value this reader cannot read
    UndefinedVariable,     // var() without a value or fallback, or in a cycle
    UnreadableInherited,   // a colour with a var() that fails: the parent's, as in a browser
    BlendedOverWhite,      // a translucent background, shown over the white window
    BlendedOverDarkCanvas, // a translucent background, shown over the canvas of a dark scheme
    BlendedOverRoot,       // a translucent body background, shown over html's
    BlendedOverBackground, // translucent text or links, shown over the background
    BackgroundGradient,    // a gradient background, taken as the average of its colours
    UnderBackgroundImage,  // a background colour under an image whose colours are unknown
    BackgroundIsImage,     // no background colour, but an image
    LinkedWithoutFolder,   // a linked sheet in text that has no folder, as the clipboard's
    LinkedNotLocal,        // a linked sheet on the network or of another scheme
    LinkedNowhereAbove,    // a sheet from the root in no folder from the page's up
    LinkedNotRead,         // a linked sheet that is missing or could not be read
    LinkedBeyondLimit,     // a linked sheet that would take the whole past 16 MiB
};

struct PageProblem {
    ProblemKind kind;
    std::string subject; // the text it is about, as written: a value or an address
    std::string detail;  // for LinkedNotRead: why, as the system says it
    friend bool operator==(const PageProblem &, const PageProblem &) = default;
};
