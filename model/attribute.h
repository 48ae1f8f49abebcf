#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The five colour attributes of the <BODY> tag, in window order (top to bottom).
enum class Attribute { BGCOLOR, TEXT, LINK, ALINK, VLINK };

enum class Component { Red, Green, Blue };

inline constexpr std::array<Attribute, 5> AllAttributes{Attribute::BGCOLOR, Attribute::TEXT, Attribute::LINK,
                                                        Attribute::ALINK, Attribute::VLINK};

inline constexpr std::array<Component, 3> AllComponents{Component::Red, Component::Green, Component::Blue};

constexpr std::size_t IndexOf(Attribute attribute)
{
    return static_cast<std::size_t>(attribute);
}
constexpr std::size_t IndexOf(Component component)
{
    return static_cast<std::size_t>(component);
}

// The attribute's name in the tag: "BGCOLOR".
constexpr std::string_view AttributeName(Attribute attribute)
{
    constexpr std::array<std::string_view, 5> Names{"BGCOLOR", "TEXT", "LINK", "ALINK", "VLINK"};
    return Names[IndexOf(attribute)];
}

// The component's name as the window's headings write it: "Red".
constexpr std::string_view ComponentName(Component component)
{
    constexpr std::array<std::string_view, 3> Names{"Red", "Green", "Blue"};
    return Names[IndexOf(component)];
}
