/*
 * Gives names in SVG and MathML content back their capitals after they have been lowered. SVG
 * elements and SVG attributes have a table each, and one shared search compares the lowered name
 * with the entries without regard to case and answers with the entry's own spelling. MathML has a
 * single name to restore and does without a table. Callers can pass any name through without
 * asking first whether it is special, and nothing is stored between calls.
 */
#include "document/foreignnames.h"

#include "values/csskeywords.h"

#include <algorithm>

namespace {

// Only names with a capital belong here, since an all lower-case name such as "circle" is already
// right when the search doesn't find it. An entry is both the key and the answer, so its spelling
// must be exact: a wrong capital would still match and would be handed out. Order has no effect on
// the result, as no two entries are equal apart from case.
constexpr std::string_view SvgElements[] = {"altGlyph",
                                            "altGlyphDef",
                                            "altGlyphItem",
                                            "animateColor",
                                            "animateMotion",
                                            "animateTransform",
                                            "clipPath",
                                            "feBlend",
                                            "feColorMatrix",
                                            "feComponentTransfer",
                                            "feComposite",
                                            "feConvolveMatrix",
                                            "feDiffuseLighting",
                                            "feDisplacementMap",
                                            "feDistantLight",
                                            "feDropShadow",
                                            "feFlood",
                                            "feFuncA",
                                            "feFuncB",
                                            "feFuncG",
                                            "feFuncR",
                                            "feGaussianBlur",
                                            "feImage",
                                            "feMerge",
                                            "feMergeNode",
                                            "feMorphology",
                                            "feOffset",
                                            "fePointLight",
                                            "feSpecularLighting",
                                            "feSpotLight",
                                            "feTile",
                                            "feTurbulence",
                                            "foreignObject",
                                            "glyphRef",
                                            "linearGradient",
                                            "radialGradient",
                                            "textPath"};

// Kept apart from the elements because the two sets differ: "viewBox" is known only here and
// "foreignObject" only there, while "glyphRef" stands in both. Names with a dash, such as
// "stroke-width", have no capitals and need no entry.
constexpr std::string_view SvgAttributes[] = {"attributeName",
                                              "attributeType",
                                              "baseFrequency",
                                              "baseProfile",
                                              "calcMode",
                                              "clipPathUnits",
                                              "diffuseConstant",
                                              "edgeMode",
                                              "filterUnits",
                                              "glyphRef",
                                              "gradientTransform",
                                              "gradientUnits",
                                              "kernelMatrix",
                                              "kernelUnitLength",
                                              "keyPoints",
                                              "keySplines",
                                              "keyTimes",
                                              "lengthAdjust",
                                              "limitingConeAngle",
                                              "markerHeight",
                                              "markerUnits",
                                              "markerWidth",
                                              "maskContentUnits",
                                              "maskUnits",
                                              "numOctaves",
                                              "pathLength",
                                              "patternContentUnits",
                                              "patternTransform",
                                              "patternUnits",
                                              "pointsAtX",
                                              "pointsAtY",
                                              "pointsAtZ",
                                              "preserveAlpha",
                                              "preserveAspectRatio",
                                              "primitiveUnits",
                                              "refX",
                                              "refY",
                                              "repeatCount",
                                              "repeatDur",
                                              "requiredExtensions",
                                              "requiredFeatures",
                                              "specularConstant",
                                              "specularExponent",
                                              "spreadMethod",
                                              "startOffset",
                                              "stdDeviation",
                                              "stitchTiles",
                                              "surfaceScale",
                                              "systemLanguage",
                                              "tableValues",
                                              "targetX",
                                              "targetY",
                                              "textLength",
                                              "viewBox",
                                              "viewTarget",
                                              "xChannelSelector",
                                              "yChannelSelector",
                                              "zoomAndPan"};

// The names are taken as a reference to the array, which keeps its length for std::begin and
// std::end and lets one function serve tables of different sizes. The result views either the
// table, which lives as long as the program, or the caller's own text, so it must not outlive the
// text behind lowerName.
std::string_view Spelled(std::string_view lowerName, const auto &names)
{
    const auto found = std::find_if(std::begin(names), std::end(names), [lowerName](std::string_view name) {
        // The table entry goes first and the lowered name second, as the comparison expects its
        // second argument in lower case. Whole names are compared, so "femerge" finds "feMerge"
        // and not "feMergeNode".
        return EqualsLowerAscii(name, lowerName);
    });
    return found == std::end(names) ? lowerName : *found;
}

} // namespace

// For example, "lineargradient" gives "linearGradient", and "rect" gives "rect".
std::string_view SvgElementName(std::string_view lowerName)
{
    return Spelled(lowerName, SvgElements);
}

// The caller must know which kind of name it holds: "clippath" becomes "clipPath" as an element
// but stays lowered here.
std::string_view SvgAttributeName(std::string_view lowerName)
{
    return Spelled(lowerName, SvgAttributes);
}

// The comparison is exact, so the name must already be lowered: "DefinitionUrl" would come back as
// it is.
std::string_view MathMlAttributeName(std::string_view lowerName)
{
    return lowerName == "definitionurl" ? std::string_view("definitionURL") : lowerName;
}
