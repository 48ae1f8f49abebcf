#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A custom property registered by @property: whether it inherits, and its value where no
// declaration gives one.
struct RegisteredProperty {
    bool inherits = true;
    std::optional<std::string> initial;
    std::string_view initialWritten = {}; // as it stands in the sheet
};

// By name, as written in the style sheet, which outlives it.
using PropertyRegistry = std::unordered_map<std::string_view, RegisteredProperty>;

// The custom properties of one element: those its winning declarations give, over those it
// inherits from its parent. var() is substituted on demand and each value once, so a chain
// of properties that each use the one before twice costs time in proportion to the text it
// makes, which MaximumValueBytes and the page's shared budget bound.
class VariableScope {
public:
    // Bytes one value may grow to by substitution; beyond it the value is invalid.
    static constexpr std::size_t MaximumValueBytes = std::size_t{1} << 20;
    // Bytes all substitutions of a page may make together.
    static constexpr std::size_t PageBudget = std::size_t{64} << 20;

    // `budget` is shared by every scope of a page: the bytes all substitutions may make.
    VariableScope(const VariableScope *parent, std::size_t &budget, const PropertyRegistry &registry);

    // The winning declaration of a custom property on this element.
    void Declare(std::string_view name, std::string_view value);

    // The value with every var() substituted; nothing when it is invalid at computed-value
    // time (an undefined or circular reference without a fallback, or too large).
    std::optional<std::string> Substitute(std::string_view value) const;

    // Whether a value holds var() at all.
    static bool UsesVariables(std::string_view value);
    // The names the var()s of a value ask for, in order, those in fallbacks not included.
    static std::vector<std::string_view> ReferencedNames(std::string_view value);

    // Where a custom property's value comes from: its declaration, on this element or one it
    // inherits from, or @property's initial value; nothing without either.
    struct Origin {
        std::string_view text; // as it stands in the page or sheet
        bool initial = false;
        const VariableScope *scope = nullptr; // where its own var()s are looked up
    };
    std::optional<Origin> OriginOf(std::string_view name) const;

private:
    struct Entry {
        std::string_view declared;
        enum class State { Unresolved, Resolving, Done } state = State::Unresolved;
        bool inCycle = false;
        std::optional<std::string> value;
    };

    const std::string *resolved(std::string_view name, int depth) const;
    // What a property has that is not declared here, or is declared `initial`.
    const std::string *undeclared(std::string_view name, int depth) const;
    const std::string *initial(std::string_view name) const;
    std::optional<std::string> substitute(std::string_view value, int depth) const;

    const VariableScope *m_parent;
    std::size_t &m_budget;
    const PropertyRegistry &m_registry;
    mutable std::unordered_map<std::string_view, Entry> m_own;
    mutable std::vector<std::string_view> m_resolving;
};
