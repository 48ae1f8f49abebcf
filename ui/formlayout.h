#pragma once

#include "attribute.h"

#include <array>
#include <cstdint>

// The main window's controls, one row each: kind, object name, container, place and size
// in twips, caption, colours, help topic, accessible name, and what the control is for
// (its attribute and component, its place in the Tab order, the command it gives). The
// window is built from this table alone.

enum class ControlKind { Frame, Button, Label, CodeLabel, ComponentBox, NameList, PreviewLabel };

// Where a control stands: the client area or one of the frames, which a frame's row opens.
enum class Container { Client, Attributes, Red, Green, Blue, Names };
inline constexpr std::size_t ContainerCount = 6;

enum class Command { None, CopyCode, ResetDefaults, Quit };

struct ControlColour {
    enum class Role { Platform, SystemWindow, SystemWindowText, Fixed };
    Role role = Role::Platform;
    std::uint8_t red = 0, green = 0, blue = 0;
};

inline constexpr ControlColour PlatformColour{};
inline constexpr ControlColour SystemWindow{ControlColour::Role::SystemWindow};
inline constexpr ControlColour SystemWindowText{ControlColour::Role::SystemWindowText};
constexpr ControlColour FixedRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return {ControlColour::Role::Fixed, red, green, blue};
}

struct ControlEntry {
    ControlKind kind;
    const char *name;
    Container container;
    int left, top, width, height;
    const char *caption;
    ControlColour back;
    ControlColour fore;
    int helpTopic;              // 0: none
    const char *accessibleName; // nullptr: the caption says it
    int tabPosition = 0;        // 1 to 23; 0: takes no focus
    // Boxes, code labels and name lists: the attribute they set or show. Preview
    // labels: the attribute whose colour their text takes (the background is BGCOLOR's).
    Attribute attribute = Attribute::BGCOLOR;
    Component component = Component::Red; // boxes
    Container opens = Container::Client;  // frames
    Command command = Command::None;      // buttons
    bool underline = false;               // preview labels: the link samples
};

inline constexpr int ClientWidth = 8055;
inline constexpr int ClientHeight = 4800;
inline constexpr int FocusableControlCount = 23;

extern const std::array<ControlEntry, 48> MainFormControls;

struct PreviewLine {
    const char *name;
    int x1, y1, x2, y2;
};
extern const std::array<PreviewLine, 4> PreviewLines;
