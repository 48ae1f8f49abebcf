/*
 * Turns values holding var() into plain text, on demand. Substitute starts a recursion between two
 * methods: substitute copies a value and asks resolved for each name it meets, and resolved
 * substitutes that name's declared value, keeps the result in its entry, and climbs to the parent
 * scope for names this element does not declare. All scopes given the same budget draw it down
 * together, even for values that turn out invalid. Declare has to come before the substitutions
 * that read a name, since results are kept. Names and declared values are views, so their text
 * must outlive the scope.
 */
#include "sheet/variablescope.h"

#include "syntax/csstokenizer.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>

namespace {

// References deeper than this are taken as invalid rather than followed.
constexpr int DeepestReference = 32;

// A var() in a value: where it stands, the name it asks for and its fallback, if any.
struct VarReference {
    std::size_t begin = 0;
    std::size_t end = 0; // past its ')', or the value's end where the value ends first
    std::string_view name;
    std::optional<std::string_view> fallback;
};

// The next var() from `from`, as the tokens of the value show it: not one in a string, a
// comment or a longer name.
std::optional<VarReference> NextVar(std::string_view value, std::size_t from)
{
    // A value without a '(' can hold no function, so most plain values are never tokenized.
    if (value.find('(', from) == std::string_view::npos)
        return std::nullopt;
    CssTokenizer tokens(value);
    tokens.Seek(from);
    for (CssToken token = tokens.Next(); token.type != CssTokenType::End; token = tokens.Next()) {
        if (token.type != CssTokenType::Function || !EqualsLowerAscii(token.value, "var"))
            continue;
        // Its arguments up to its ')', split at the first comma at their own depth.
        const std::size_t arguments = token.end;
        const std::size_t close = CssBlockClose(value, token.begin);
        std::size_t comma = close;
        tokens.Seek(arguments);
        for (CssToken inner = tokens.Next(); inner.begin < close; inner = tokens.Next()) {
            if (inner.type == CssTokenType::Comma) {
                comma = inner.begin;
                break;
            }
            // Commas inside a nested block do not split the arguments: in "var(f(a, b), c)" the
            // one within f() is jumped over and the fallback is "c".
            if (OpensCssBlock(inner))
                tokens.Seek(std::min(CssBlockClose(value, inner.begin) + 1, close));
        }
        VarReference reference{token.begin, std::min(close + 1, value.size()),
                               Trimmed(value.substr(arguments, comma - arguments)), std::nullopt};
        // An empty fallback differs from none: "var(--a,)" gets an empty text, which lets an
        // undefined --a substitute to nothing instead of making the value invalid.
        if (comma < close)
            reference.fallback = Trimmed(value.substr(comma + 1, close - comma - 1));
        return reference;
    }
    return std::nullopt;
}

} // namespace

// The parent, the budget and the registry are kept by pointer or reference, so they must outlive
// this scope.
VariableScope::VariableScope(const VariableScope *parent, std::size_t &budget,
                             const PropertyRegistry &registry)
    : m_parent(parent)
    , m_budget(budget)
    , m_registry(registry)
{}

void VariableScope::Declare(std::string_view name, std::string_view value)
{
    // Declaring a name again replaces the whole entry, including a result already kept for it.
    // Results of other properties that used the old value stay as they are.
    m_own[name] = Entry{value, Entry::State::Unresolved, false, std::nullopt};
}

bool VariableScope::UsesVariables(std::string_view value)
{
    return NextVar(value, 0).has_value();
}

std::vector<std::string_view> VariableScope::ReferencedNames(std::string_view value)
{
    std::vector<std::string_view> names;
    // The search resumes past the whole var(), fallback included: "var(--x, var(--y)) var(--z)"
    // gives --x and --z.
    for (std::optional<VarReference> found; (found = NextVar(value, found ? found->end : 0));)
        names.push_back(found->name);
    return names;
}

std::optional<std::string> VariableScope::Substitute(std::string_view value) const
{
    return substitute(value, 0);
}

// Null means the property has no valid value. Otherwise the pointer leads into an entry of this
// scope or an ancestor, or into the registry, so callers copy the text. Failures are kept too and
// are not tried again.
const std::string *VariableScope::resolved(std::string_view name, int depth) const
{
    const auto found = m_own.find(name);
    if (found == m_own.end())
        return undeclared(name, depth);
    Entry &entry = found->second;
    if (entry.state == Entry::State::Done)
        return entry.value ? &*entry.value : nullptr;
    // Meeting a property that is still being resolved closes a cycle. With --a using --b, --b
    // using --c and --c using --b, the stack is a, b, c: --c and --b are marked, while --a is not
    // and may still use its own fallback.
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
        // `inherit` asks the parent even for a property registered as not inheriting. The other
        // keywords, and `inherit` on a scope without a parent, follow the registration through
        // undeclared().
        const std::string *inherited = keyword == CssWideKeyword::Inherit && m_parent
                                           ? m_parent->resolved(name, depth)
                                           : undeclared(name, depth);
        if (inherited)
            entry.value = *inherited;
        return entry.value ? &*entry.value : nullptr;
    }
    // The state has to change before substituting, or a reference back to this name would recurse
    // instead of being seen as a cycle.
    entry.state = Entry::State::Resolving;
    m_resolving.push_back(name);
    std::optional<std::string> value = substitute(declared, depth + 1);
    m_resolving.pop_back();
    Entry &after = m_own[name];
    after.state = Entry::State::Done;
    // A property in a cycle stays without a value even if a fallback let its substitution succeed.
    if (!after.inCycle)
        after.value = std::move(value);
    return after.value ? &*after.value : nullptr;
}

const std::string *VariableScope::undeclared(std::string_view name, int depth) const
{
    const auto registered = m_registry.find(name);
    // An unregistered property inherits; one registered with `inherits` false skips the parent and
    // takes its initial value.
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
    // Each declared value and each nested fallback adds one to the depth; climbing to a parent
    // scope does not.
    if (depth > DeepestReference)
        return std::nullopt;
    std::string result;
    std::size_t position = 0;
    const auto append = [&](std::string_view text) {
        // Both limits are checked before anything is taken, so the unsigned budget cannot wrap
        // below zero. Text is charged when made and again wherever it is inserted: a two-byte
        // property used twice costs six bytes.
        if (result.size() + text.size() > MaximumValueBytes || text.size() > m_budget)
            return false;
        m_budget -= text.size();
        result += text;
        return true;
    };
    for (std::optional<VarReference> found; (found = NextVar(value, position));) {
        if (!append(value.substr(position, found->begin - position)))
            return std::nullopt;
        // A name without "--" makes the whole value invalid, even where a fallback is given.
        if (!found->name.starts_with("--"))
            return std::nullopt;
        if (const std::string *substituted = resolved(found->name, depth)) {
            if (!append(*substituted))
                return std::nullopt;
        } else if (found->fallback) {
            // The fallback is substituted only when the name gave nothing, so a broken fallback
            // does no harm beside a defined property.
            const std::optional<std::string> fallback = substitute(*found->fallback, depth + 1);
            if (!fallback || !append(*fallback))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        // Positions refer to the original value, so inserted text is not searched again; its own
        // var()s are already replaced.
        position = found->end;
    }
    if (!append(value.substr(position)))
        return std::nullopt;
    return result;
}

// Looks at declared text only and substitutes nothing, so it spends no budget and finds an origin
// even for a property in a cycle.
std::optional<VariableScope::Origin> VariableScope::OriginOf(std::string_view name) const
{
    for (const VariableScope *scope = this; scope; scope = scope->m_parent) {
        const auto found = scope->m_own.find(name);
        const std::string_view declared =
            found == scope->m_own.end() ? std::string_view() : Trimmed(found->second.declared);
        if (!declared.empty() && !CssWideKeywordNamed(declared))
            return Origin{declared, false, scope};
        // A property registered as not inheriting is looked up on the starting element alone.
        const auto registered = m_registry.find(name);
        if (registered != m_registry.end() && !registered->second.inherits)
            break;
    }
    const auto registered = m_registry.find(name);
    if (registered == m_registry.end() || !registered->second.initial)
        return std::nullopt;
    return Origin{registered->second.initialWritten, true, this};
}
