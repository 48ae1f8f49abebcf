#pragma once

#include "sheet/layerorder.h"
#include "sheet/mediaenvironment.h"
#include "sheet/selectorlist.h"
#include "sheet/variablescope.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct StyleDeclaration {
    std::string_view property; // as written; custom properties ("--x") are case-sensitive
    std::string_view value;    // trimmed, without "!important", may hold comments
    bool important = false;
};

// A style rule whose conditions (@media, @supports) hold, with its cascade layer and the
// @container queries that decide per element.
// An @container query: the container it names, if any, and its condition. A query of
// sizes looks for a container of sizes; one of style() alone for any element.
struct ContainerQuery {
    std::string name;
    std::string_view condition;
    bool asksSize = false;
};

struct StyleRule {
    std::shared_ptr<const SelectorList> selectors;
    std::vector<StyleDeclaration> declarations;
    std::size_t layer = LayerOrder::Unlayered;
    std::size_t sheet = 0; // which of the page's sheets it stands in
    // The @container queries it stands in, all of which must hold for an element.
    std::shared_ptr<const std::vector<ContainerQuery>> containers;
};

// An @import whose media and supports() conditions hold: where, and into which layer.
using ImportHandler = std::function<void(std::string_view address, std::size_t layer)>;

// What a sheet is read against, and where its rules go, in the order they stand.
struct SheetReading {
    const MediaEnvironment &environment;
    LayerOrder &layers;
    std::vector<StyleRule> &rules;
    const ImportHandler &import;
    PropertyRegistry &properties; // custom properties registered by @property
};

// Reads a style sheet as CSS reads it: comments, strings and blocks of other at-rules are
// passed over, @media, @supports, @layer and @scope blocks, @property and nested rules are
// followed, and the
// sheet ends where it is cut off, as CSS closes every open block at the end.
void ReadStyleSheet(std::string_view sheet, std::size_t sheetIndex, std::size_t layer, SheetReading &reading);

// The declarations of a style attribute.
std::vector<StyleDeclaration> ReadDeclarations(std::string_view declarations);
