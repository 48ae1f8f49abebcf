#include "sheet/variablescope.h"

#include "syntax/pagetext.h"
#include "values/csskeywords.h"

namespace {

// References deeper than this are taken as invalid rather than followed.
constexpr int DeepestReference = 32;

// The position of the next "var(" that starts a function, from `from`, or npos.
std::size_t FindVar(std::string_view value, std::size_t from)
{
    for (std::size_t found = from; (found = value.find('(', found)) != std::string_view::npos; ++found) {
        if (found >= 3 && EqualsLowerAscii(value.substr(found - 3, 3), "var") &&
            (found == 3 || !IsCssNameChar(value[found - 4])))
            return found - 3;
    }
    return std::string_view::npos;
}

// From after "var(": the position of its ')' (or the end), skipping strings, comments and
// nested brackets; `comma` is set to the position of its first ',' at depth zero, if any.
std::size_t CloseOf(std::string_view value, std::size_t position, std::size_t &comma)
{
    int depth = 0;
    comma = std::string_view::npos;
    while (position < value.size()) {
        const char c = value[position];
        if (c == '"' || c == '\'') {
            position = SkipCssString(value, position);
            continue;
        }
        if (c == '/' && value.substr(position, 2) == "/*") {
            position = SkipCssComment(value, position);
            continue;
        }
        if (c == '\\') {
            position += 2;
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && depth > 0)
            --depth;
        else if (c == ')')
            return position;
        else if (c == ',' && depth == 0 && comma == std::string_view::npos)
            comma = position;
        ++position;
    }
    return value.size();
}

} // namespace

VariableScope::VariableScope(const VariableScope *parent, std::size_t &budget,
                             const PropertyRegistry &registry)
    : m_parent(parent)
    , m_budget(budget)
    , m_registry(registry)
{}

void VariableScope::Declare(std::string_view name, std::string_view value)
{
    m_own[name] = Entry{value, Entry::State::Unresolved, false, std::nullopt};
}

bool VariableScope::UsesVariables(std::string_view value)
{
    return FindVar(value, 0) != std::string_view::npos;
}

std::optional<std::string> VariableScope::Substitute(std::string_view value) const
{
    return substitute(value, 0);
}

const std::string *VariableScope::resolved(std::string_view name, int depth) const
{
    const auto found = m_own.find(name);
    if (found == m_own.end())
        return undeclared(name, depth);
    Entry &entry = found->second;
    if (entry.state == Entry::State::Done)
        return entry.value ? &*entry.value : nullptr;
    if (entry.state == Entry::State::Resolving) {
        // Every property from the first visit of this one on is in the cycle.
        for (auto member = m_resolving.rbegin(); member != m_resolving.rend(); ++member) {
            m_own[*member].inCycle = true;
            if (*member == name)
                break;
        }
        return nullptr;
    }
    const std::string_view declared = Trimmed(entry.declared);
    const std::optional<CssWideKeyword> keyword = CssWideKeywordNamed(declared);
    if (keyword == CssWideKeyword::Initial) {
        entry.state = Entry::State::Done;
        if (const std::string *registered = initial(name))
            entry.value = *registered;
        return entry.value ? &*entry.value : nullptr;
    }
    if (keyword) {
        entry.state = Entry::State::Done;
        const std::string *inherited = keyword == CssWideKeyword::Inherit && m_parent
                                           ? m_parent->resolved(name, depth)
                                           : undeclared(name, depth);
        if (inherited)
            entry.value = *inherited;
        return entry.value ? &*entry.value : nullptr;
    }
    entry.state = Entry::State::Resolving;
    m_resolving.push_back(name);
    std::optional<std::string> value = substitute(declared, depth + 1);
    m_resolving.pop_back();
    Entry &after = m_own[name];
    after.state = Entry::State::Done;
    if (!after.inCycle)
        after.value = std::move(value);
    return after.value ? &*after.value : nullptr;
}

const std::string *VariableScope::undeclared(std::string_view name, int depth) const
{
    const auto registered = m_registry.find(name);
    if (m_parent && (registered == m_registry.end() || registered->second.inherits))
        return m_parent->resolved(name, depth);
    return initial(name);
}

const std::string *VariableScope::initial(std::string_view name) const
{
    const auto registered = m_registry.find(name);
    return registered != m_registry.end() && registered->second.initial ? &*registered->second.initial
                                                                        : nullptr;
}

std::optional<std::string> VariableScope::substitute(std::string_view value, int depth) const
{
    if (depth > DeepestReference)
        return std::nullopt;
    std::string result;
    std::size_t position = 0;
    const auto append = [&](std::string_view text) {
        if (result.size() + text.size() > MaximumValueBytes || text.size() > m_budget)
            return false;
        m_budget -= text.size();
        result += text;
        return true;
    };
    for (std::size_t found; (found = FindVar(value, position)) != std::string_view::npos;) {
        if (!append(value.substr(position, found - position)))
            return std::nullopt;
        std::size_t comma = 0;
        const std::size_t close = CloseOf(value, found + 4, comma);
        const std::size_t nameEnd = comma == std::string_view::npos ? close : comma;
        const std::string_view name = Trimmed(value.substr(found + 4, nameEnd - found - 4));
        if (!name.starts_with("--"))
            return std::nullopt;
        if (const std::string *substituted = resolved(name, depth)) {
            if (!append(*substituted))
                return std::nullopt;
        } else if (comma != std::string_view::npos) {
            const std::optional<std::string> fallback =
                substitute(Trimmed(value.substr(comma + 1, close - comma - 1)), depth + 1);
            if (!fallback || !append(*fallback))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        position = close < value.size() ? close + 1 : value.size();
    }
    if (!append(value.substr(position)))
        return std::nullopt;
    return result;
}

std::optional<VariableScope::Origin> VariableScope::OriginOf(std::string_view name) const
{
    for (const VariableScope *scope = this; scope; scope = scope->m_parent) {
        const auto found = scope->m_own.find(name);
        const std::string_view declared =
            found == scope->m_own.end() ? std::string_view() : Trimmed(found->second.declared);
        if (!declared.empty() && !CssWideKeywordNamed(declared))
            return Origin{declared, false, scope};
        const auto registered = m_registry.find(name);
        if (registered != m_registry.end() && !registered->second.inherits)
            break;
    }
    const auto registered = m_registry.find(name);
    if (registered == m_registry.end() || !registered->second.initial)
        return std::nullopt;
    return Origin{registered->second.initialWritten, true, this};
}
