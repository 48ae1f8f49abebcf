#pragma once

#include "document/pagemarkup.h"
#include "pageproblem.h"
#include "sheet/selectordocument.h"
#include "sheet/stylesheet.h"
#include "valueplace.h"
#include "values/colourvalue.h"
#include "values/csscolour.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the page gives the cascade: its rules in order, its layers' ranks, the style
// attributes and BODY's legacy attributes.
struct CascadeSources {
    const std::vector<StyleRule> &rules;
    const std::vector<int> &layerRanks;
    const std::vector<StyleDeclaration> &htmlStyle;
    const std::vector<StyleDeclaration> &bodyStyle;
    std::size_t styleAttributeSheet;                  // the sheet index the style attributes count as
    std::optional<std::string_view> metaColourScheme; // <meta name=color-scheme>'s content
    bool dark = false;                                // the user prefers a dark colour scheme
    const SelectorDocument &document;                 // the elements selectors match, with the added link
    bool quirks = false;                              // the page is in quirks mode
    double viewportWidth = 0;                         // in CSS pixels, html's width
    const PropertyRegistry &properties;               // custom properties registered by @property
};

// The declaration a colour comes from: a rule's, by its place among the rules, or a style
// attribute's; neither for the browser's own colours and HTML's attributes.
struct DeclaredBy {
    std::optional<std::size_t> rule;
    bool styleAttribute = false;
};

// A value that decided a colour, as it stands in the page or a sheet.
struct DecidingValue {
    ValueKind kind;
    std::string_view text;
};

// A colour an element ends up with, and whether the page gave it.
struct CascadedColour {
    Rgba colour{0, 0, 0, 0};
    bool fromPage = false;
    std::size_t sheet = 0;
    std::optional<PageProblem> problem; // a value that was there and was not used
    // On the element, or on the ancestor it inherits from.
    DeclaredBy declaredBy = {};
    // The value that decided it, then the custom properties its var()s took, each in turn.
    std::vector<DecidingValue> decidedBy = {};
};

// The image an element's background shows, and the sheet that gives it.
struct BackgroundImage {
    CssBackgroundImage image;
    std::size_t sheet = 0;
};

// One of the page's own links, unvisited, and its colour.
struct OwnLinkColour {
    SelectorDocument::Element element;
    CascadedColour colour;
};

// The colours of html, body and a link added at the end of the body, and of the page's own
// links, computed as a browser computes them:
// each element takes the winning declaration of its matching rules, substitutes its custom
// properties, and inherits from its parent what it does not set.
class StyleCascade {
public:
    explicit StyleCascade(const CascadeSources &sources);

    enum class Element { Html, Body, Link, VisitedLink, ActiveLink };
    // Colour is the `color` property, Background the background colour.
    CascadedColour Colour(Element element) const { return m_colours[Index(element)]; }
    CascadedColour Background(Element element) const { return m_backgrounds[Index(element)]; }
    // Of html and the body only.
    std::optional<BackgroundImage> Image(Element element) const { return m_images[Index(element)]; }
    // What lies under html's background: white, or in a dark scheme on html the dark canvas.
    Rgba Canvas() const { return m_canvas; }
    // The page's own links in the body, in order, as many as MostOwnLinks.
    const std::vector<OwnLinkColour> &OwnLinks() const { return m_ownLinks; }
    // Enough to say what most of a page's links look like, few enough to cost little.
    static constexpr std::size_t MostOwnLinks = 2000;

private:
    static std::size_t Index(Element element) { return static_cast<std::size_t>(element); }

    std::array<CascadedColour, 5> m_colours;
    std::array<CascadedColour, 5> m_backgrounds;
    std::array<std::optional<BackgroundImage>, 5> m_images;
    Rgba m_canvas{1, 1, 1, 1};
    std::vector<OwnLinkColour> m_ownLinks;
};
