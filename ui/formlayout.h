#pragma once

#include "attribute.h"

#include <array>
#include <cstdint>

// The main window's controls: kind, object name, container, place and size in twips,
// caption, colours, help topic and accessible name. The window is built from these
// tables alone.

enum class ControlKind { Frame, Button, Label, CodeLabel, ComponentBox, NameList, PreviewLabel };

struct ControlColour {
    enum class Role { Platform, SystemWindow, SystemWindowText, Fixed };
    Role role = Role::Platform;
    std::uint8_t red = 0, green = 0, blue = 0;
};

inline constexpr ControlColour PlatformColour{};
inline constexpr ControlColour SystemWindow{ControlColour::Role::SystemWindow};
inline constexpr ControlColour SystemWindowText{ControlColour::Role::SystemWindowText};
constexpr ControlColour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return {ControlColour::Role::Fixed, red, green, blue};
}

struct ControlEntry {
    ControlKind kind;
    const char *name;
    const char *container; // nullptr: the window's client area
    int left, top, width, height;
    const char *caption;
    ControlColour back;
    ControlColour fore;
    int helpTopic; // 0: none
    const char *accessibleName;
};

inline constexpr int ClientWidth = 8055;
inline constexpr int ClientHeight = 4800;

extern const std::array<ControlEntry, 48> MainFormControls;

// The controls that take the keyboard focus, in Tab order.
extern const std::array<const char *, 23> TabOrder;

struct AttributeControls {
    const char *boxes[3];
    const char *codeLabel;
    const char *nameList;
};
extern const std::array<AttributeControls, 5> ControlsOfAttribute;

struct PreviewLine {
    const char *name;
    int x1, y1, x2, y2;
};
extern const std::array<PreviewLine, 4> PreviewLines;

// The labels that ShowColour writes for each attribute, in the order it writes them.
struct PreviewWrites {
    std::array<const char *, 10> labels;
    int count;
    bool backColour;
};
extern const std::array<PreviewWrites, 5> PreviewColourWrites;
