#include "sheet/stylesheet.h"

#include "sheet/conditionreader.h"
#include "sheet/supportscondition.h"
#include "syntax/csstokenizer.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

// The prelude of @container: a container's name, an identifier other than the words of
// conditions, then its condition; nothing when that is no condition.
std::optional<ContainerQuery> ReadContainerQuery(std::string_view prelude)
{
    CssTokenizer tokens(prelude);
    const CssToken first = tokens.NextNonWhitespace();
    std::string name;
    constexpr std::array<std::string_view, 4> ConditionWords = {"not", "and", "or", "none"};
    if (first.type == CssTokenType::Ident && !IsOneOf(first.value, ConditionWords)) {
        name = first.value;
        prelude = prelude.substr(first.end);
    }
    bool asksSize = false;
    const LeafTest noteSizes = [&asksSize](const ConditionLeaf &leaf) {
        asksSize = asksSize || leaf.function.empty();
        return Truth::Unknown;
    };
    if (!ReadCondition(prelude, noteSizes))
        return std::nullopt;
    return ContainerQuery{std::move(name), Trimmed(prelude), asksSize};
}

// The names of @layer, "a, b.c": each its path of identifiers, which a '.' joins with
// nothing between. Nothing when the text is no such list.
std::optional<std::vector<std::vector<std::string>>> LayerNames(std::string_view text)
{
    std::vector<std::vector<std::string>> names;
    CssTokenizer tokens(text);
    for (CssToken token = tokens.NextNonWhitespace();; token = tokens.NextNonWhitespace()) {
        std::vector<std::string> path;
        while (true) {
            if (token.type != CssTokenType::Ident)
                return std::nullopt;
            path.push_back(std::move(token.value));
            token = tokens.Next();
            if (CssTokenCharacter(token) != '.')
                break;
            token = tokens.Next();
        }
        names.push_back(std::move(path));
        if (token.type == CssTokenType::Whitespace)
            token = tokens.NextNonWhitespace();
        if (token.type == CssTokenType::End)
            return names;
        if (token.type != CssTokenType::Comma)
            return std::nullopt;
    }
}

// Walks CSS text token by token while keeping comments, strings and bracket nesting out of
// the way of the caller, who only sees what stands at the current depth.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {}

    bool atEnd() const { return m_position >= m_text.size(); }
    std::size_t position() const { return m_position; }
    char peek() const { return m_text[m_position]; }
    std::string_view slice(std::size_t from, std::size_t to) const { return m_text.substr(from, to - from); }
    bool startsWith(std::string_view text) const { return m_text.substr(m_position, text.size()) == text; }
    void advance(std::size_t count = 1) { m_position += count; }
    void seekTo(std::size_t position) { m_position = position; }

    void skipWhitespaceAndComments()
    {
        CssTokenizer tokens(m_text);
        tokens.Seek(m_position);
        m_position = tokens.NextNonWhitespace().begin;
    }

    // Moves to the next token at depth zero that is one of the characters `stops`, or to the
    // end. Blocks opened on the way are passed over whole, strings and comments too; a
    // closing bracket without its opener is a token like any other.
    void seek(std::string_view stops) { m_position = SeekCssToken(m_text, m_position, stops); }

    // From an opening bracket: past its closing one (true), or to the end (false).
    bool skipBlock()
    {
        const std::size_t close = CssBlockClose(m_text, m_position);
        m_position = std::min(close + 1, m_text.size());
        return close < m_text.size();
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

// Trimmed, and without comments at its end, so that "!important" is found before them.
std::string_view WithoutTrailingComments(std::string_view value)
{
    value = Trimmed(value);
    while (value.size() >= 4 && value.substr(value.size() - 2) == "*/") {
        const std::size_t opening = value.rfind("/*", value.size() - 3);
        if (opening == std::string_view::npos)
            break;
        value = Trimmed(value.substr(0, opening));
    }
    return value;
}

// The properties and descriptors the reader takes, each as its name is compared.
std::optional<std::string_view> KnownPropertyName(std::string_view name)
{
    static constexpr std::string_view Names[] = {
        "all",       "background",     "background-color", "background-image", "color",    "color-scheme",
        "container", "container-name", "container-type",   "display",          "inherits", "initial-value",
        "syntax"};
    for (const std::string_view known : Names)
        if (EqualsLowerAscii(name, known))
            return known;
    return std::nullopt;
}

// "name: value !important", with whatever whitespace and comments CSS allows around the
// name and the colon.
std::optional<StyleDeclaration> ReadDeclaration(std::string_view text)
{
    CssTokenizer tokens(text);
    const CssToken name = tokens.NextNonWhitespace();
    if (name.type != CssTokenType::Ident)
        return std::nullopt;
    StyleDeclaration declaration;
    declaration.property = text.substr(name.begin, name.end - name.begin);
    // A name written with escapes (colo\72) is the property it spells.
    if (name.value != declaration.property)
        if (const std::optional<std::string_view> known = KnownPropertyName(name.value))
            declaration.property = *known;
    Scanner scanner(text);
    scanner.seekTo(name.end);
    scanner.skipWhitespaceAndComments();
    if (declaration.property.empty() || scanner.atEnd() || scanner.peek() != ':')
        return std::nullopt;
    std::string_view value = WithoutTrailingComments(text.substr(scanner.position() + 1));
    constexpr std::string_view Important = "important";
    if (value.size() >= Important.size() &&
        EqualsLowerAscii(value.substr(value.size() - Important.size()), Important)) {
        std::string_view before = Trimmed(value.substr(0, value.size() - Important.size()));
        if (!before.empty() && before.back() == '!') {
            declaration.important = true;
            value = Trimmed(before.substr(0, before.size() - 1));
        }
    }
    declaration.value = value;
    return declaration;
}

// The text of a url() or a string at the start of `text`, and what follows it.
std::optional<std::pair<std::string, std::string_view>> LeadingAddress(std::string_view text)
{
    CssTokenizer tokens(text);
    const CssToken first = tokens.NextNonWhitespace();
    if (first.type == CssTokenType::String || first.type == CssTokenType::Url)
        return std::pair{first.value, text.substr(first.end)};
    if (first.type != CssTokenType::Function || !EqualsLowerAscii(first.value, "url"))
        return std::nullopt;
    const CssToken address = tokens.NextNonWhitespace();
    const CssToken close = tokens.NextNonWhitespace();
    if (address.type != CssTokenType::String || close.type != CssTokenType::CloseParen)
        return std::nullopt;
    return std::pair{address.value, text.substr(close.end)};
}

constexpr int DeepestNesting = 32;

// A selector of a rule inside @scope, with each :scope made the scoping root, which the
// rule's parent list stands for, with the weight of the pseudo-class it is.
std::string WithScopeAsParent(std::string_view selector)
{
    std::string result;
    std::size_t copied = 0;
    CssTokenizer tokens(selector);
    for (CssToken token = tokens.Next(); token.type != CssTokenType::End; token = tokens.Next()) {
        if (token.type != CssTokenType::Colon)
            continue;
        const CssToken name = tokens.Next();
        if (name.type != CssTokenType::Ident || !EqualsLowerAscii(name.value, "scope")) {
            tokens.Seek(name.begin);
            continue;
        }
        result += selector.substr(copied, token.begin - copied);
        result += "&:is(:root, :not(:root))";
        copied = name.end;
    }
    result += selector.substr(copied);
    return result;
}

class SheetParser {
public:
    SheetParser(std::string_view sheet, std::size_t sheetIndex, SheetReading &reading)
        : m_scanner(sheet)
        , m_sheet(sheetIndex)
        , m_reading(reading)
        , m_copyBudget(sheet.size() + SmallestCopyBudget)
    {}

    // A list of rules, to the end or (inside a block) past its '}'.
    void ruleList(std::size_t layer, bool topLevel, int depth)
    {
        while (true) {
            m_scanner.skipWhitespaceAndComments();
            if (m_scanner.atEnd())
                return;
            if (topLevel && m_scanner.startsWith("<!--")) {
                m_scanner.advance(4);
                continue;
            }
            if (topLevel && m_scanner.startsWith("-->")) {
                m_scanner.advance(3);
                continue;
            }
            if (!topLevel && m_scanner.peek() == '}') {
                m_scanner.advance();
                return;
            }
            const std::size_t start = m_scanner.position();
            if (m_scanner.peek() == '@') {
                atRule(layer, nullptr, depth);
                continue;
            }
            // At the top a '}' is part of a selector, which it makes invalid.
            m_scanner.seek(topLevel ? "{" : "{}");
            if (m_scanner.atEnd())
                return;
            if (m_scanner.peek() == '}')
                continue;
            m_importsAllowed = false;
            const std::string_view prelude = m_scanner.slice(start, m_scanner.position());
            std::optional<SelectorList> selectors = SelectorList::Parse(prelude);
            styleBlock(selectors ? std::make_shared<const SelectorList>(std::move(*selectors)) : nullptr,
                       layer, depth);
        }
    }

private:
    // From '{': a style rule's block with its declarations and nested rules, past its '}'.
    void styleBlock(const std::shared_ptr<const SelectorList> &selectors, std::size_t layer, int depth)
    {
        if (!selectors || depth >= DeepestNesting) {
            m_scanner.skipBlock();
            return;
        }
        m_scanner.advance();
        declarationList(selectors, layer, depth + 1);
    }

    // Declarations and nested rules, to the end or past the '}' that closes them. Rules
    // nested between declarations split them, so that each part keeps its place in order.
    void declarationList(const std::shared_ptr<const SelectorList> &selectors, std::size_t layer, int depth)
    {
        StyleRule rule{selectors, {}, layer, m_sheet, m_containers};
        const auto flush = [&] {
            if (!rule.declarations.empty())
                m_reading.rules.push_back(
                    std::exchange(rule, StyleRule{selectors, {}, layer, m_sheet, m_containers}));
        };
        while (true) {
            m_scanner.skipWhitespaceAndComments();
            if (m_scanner.atEnd())
                break;
            const char c = m_scanner.peek();
            if (c == '}') {
                m_scanner.advance();
                break;
            }
            if (c == ';') {
                m_scanner.advance();
                continue;
            }
            if (c == '@') {
                flush();
                atRule(layer, &selectors, depth);
                continue;
            }
            const std::size_t start = m_scanner.position();
            m_scanner.seek(";{}");
            if (!m_scanner.atEnd() && m_scanner.peek() == '{') {
                const std::string_view prelude = m_scanner.slice(start, m_scanner.position());
                if (Trimmed(prelude).starts_with("--") && prelude.find(':') != std::string_view::npos) {
                    // A custom property whose value holds a block: the block is part of it.
                    m_scanner.skipBlock();
                    m_scanner.seek(";}");
                    if (std::optional<StyleDeclaration> declaration =
                            ReadDeclaration(m_scanner.slice(start, m_scanner.position())))
                        rule.declarations.push_back(*declaration);
                    continue;
                }
                flush();
                std::optional<SelectorList> nested = relativeSelectors(prelude, selectors.get());
                styleBlock(nested ? std::make_shared<const SelectorList>(std::move(*nested)) : nullptr, layer,
                           depth);
                continue;
            }
            if (std::optional<StyleDeclaration> declaration =
                    ReadDeclaration(m_scanner.slice(start, m_scanner.position())))
                rule.declarations.push_back(*declaration);
        }
        flush();
    }

    // From '@'. Inside a style rule (`selectors`), a conditional block holds declarations.
    void atRule(std::size_t layer, const std::shared_ptr<const SelectorList> *selectors, int depth)
    {
        const std::size_t start = m_scanner.position();
        m_scanner.advance();
        m_scanner.seek(";{}");
        const std::string_view prelude = m_scanner.slice(start, m_scanner.position());
        CssTokenizer tokens(prelude);
        const CssToken keyword = tokens.Next();
        const bool named = keyword.type == CssTokenType::AtKeyword;
        const std::string name = named ? LowerAscii(keyword.value) : std::string();
        const std::string_view condition = Trimmed(prelude.substr(named ? keyword.end : 1));
        if (m_scanner.atEnd() || m_scanner.peek() != '{') {
            if (!m_scanner.atEnd() && m_scanner.peek() == ';')
                m_scanner.advance();
            statement(name, condition, layer, selectors != nullptr);
            return;
        }
        if (name != "charset" && name != "layer")
            m_importsAllowed = false;
        std::optional<std::size_t> inner;
        if (depth < DeepestNesting) {
            if (name == "media" && MediaMatches(condition, m_reading.environment))
                inner = layer;
            else if (name == "supports" && SupportsMatches(condition))
                inner = layer;
            else if (name == "layer")
                inner = blockLayer(condition, layer);
        }
        if (name == "property" && !selectors) {
            const std::size_t open = m_scanner.position();
            const bool closed = m_scanner.skipBlock();
            registerProperty(condition, m_scanner.slice(open + 1, m_scanner.position() - (closed ? 1 : 0)));
            return;
        }
        std::optional<ContainerQuery> container;
        if (name == "container" && depth < DeepestNesting) {
            container = ReadContainerQuery(condition);
            if (container)
                inner = layer;
        }
        std::shared_ptr<const SelectorList> scope;
        if (name == "scope" && (!selectors || selectors->get() == m_scope.get()) && depth < DeepestNesting) {
            scope = scopeRoot(condition);
            if (scope)
                inner = layer;
        }
        if (!inner) {
            m_scanner.skipBlock();
            return;
        }
        m_importsAllowed = false;
        m_scanner.advance();
        std::shared_ptr<const std::vector<ContainerQuery>> outerContainers = m_containers;
        if (container) {
            auto containers = std::make_shared<std::vector<ContainerQuery>>(
                m_containers ? *m_containers : std::vector<ContainerQuery>());
            containers->push_back(*container);
            m_containers = std::move(containers);
        }
        readBlock(selectors, scope, *inner, depth);
        m_containers = std::move(outerContainers);
    }

    // The layer of @layer's block: a new one without a name, or the one it names.
    std::optional<std::size_t> blockLayer(std::string_view condition, std::size_t layer)
    {
        CssTokenizer tokens(condition);
        if (tokens.NextNonWhitespace().type == CssTokenType::End)
            return m_reading.layers.Anonymous(layer);
        const std::optional<std::vector<std::vector<std::string>>> names = LayerNames(condition);
        if (!names || names->size() != 1)
            return std::nullopt;
        return m_reading.layers.Named(layer, names->front());
    }

    void readBlock(const std::shared_ptr<const SelectorList> *selectors,
                   std::shared_ptr<const SelectorList> scope, std::size_t inner, int depth)
    {
        if (scope) {
            // Declarations directly in the block are the root's own, with no weight.
            std::swap(m_scope, scope);
            const std::shared_ptr<const SelectorList> root = m_scope;
            declarationList(root, inner, depth + 1);
            std::swap(m_scope, scope);
            return;
        }
        if (selectors)
            declarationList(*selectors, inner, depth + 1);
        else
            ruleList(inner, false, depth + 1);
    }

    // @property --name { syntax: ...; inherits: ...; initial-value: ... }: without a syntax
    // and inherits, or without an initial value for a syntax other than "*", it is invalid.
    void registerProperty(std::string_view name, std::string_view block)
    {
        if (!name.starts_with("--"))
            return;
        std::optional<std::string_view> syntax;
        std::optional<bool> inherits;
        std::optional<std::string> initial;
        std::string_view initialWritten;
        for (const StyleDeclaration &descriptor : ReadDeclarations(block)) {
            if (EqualsLowerAscii(descriptor.property, "syntax"))
                syntax = Trimmed(descriptor.value);
            else if (EqualsLowerAscii(descriptor.property, "inherits") &&
                     (EqualsLowerAscii(descriptor.value, "true") ||
                      EqualsLowerAscii(descriptor.value, "false")))
                inherits = EqualsLowerAscii(descriptor.value, "true");
            else if (descriptor.property == "initial-value") {
                initial = std::string(descriptor.value);
                initialWritten = descriptor.value;
            }
        }
        const bool universal = syntax == "\"*\"" || syntax == "'*'";
        if (!syntax || !inherits || (!initial && !universal))
            return;
        m_reading.properties[name] = RegisteredProperty{*inherits, std::move(initial), initialWritten};
    }

    // A selector list relative to a parent list, which it copies once for each '&' and once
    // more when it has none. A sheet may copy as much as it is long and some more: beyond
    // that its relative selectors are dropped, so that a long parent list over a great many
    // small nested rules cannot take memory or time out of proportion to the sheet.
    // Directly inside @scope, the parent is its root, which :scope names too.
    std::optional<SelectorList> relativeSelectors(std::string_view text, const SelectorList *parent)
    {
        const std::string scoped = parent == m_scope.get() ? WithScopeAsParent(text) : std::string(text);
        const std::size_t copies =
            1 + static_cast<std::size_t>(std::count(scoped.begin(), scoped.end(), '&'));
        if (parent->Weight() > m_copyBudget / copies)
            return std::nullopt;
        m_copyBudget -= copies * parent->Weight();
        return SelectorList::Parse(scoped, parent);
    }

    // The rules of @scope (root) are nested in a parent list that matches the root without
    // adding weight: a selector without :scope or '&' is a descendant of it. The limit of
    // "to (limit)" is not applied: html, body and a link directly in it are seldom below
    // one. A @scope without a root is scoped to the <style>'s parent, which is seldom body.
    std::shared_ptr<const SelectorList> scopeRoot(std::string_view condition)
    {
        CssTokenizer tokens(condition);
        const CssToken open = tokens.NextNonWhitespace();
        if (open.type != CssTokenType::OpenParen)
            return nullptr;
        const std::size_t close = CssBlockClose(condition, open.begin);
        if (close >= condition.size())
            return nullptr;
        // A root nested in another scope is below that scope's root.
        const std::string where = ":where(" + std::string(condition.substr(open.end, close - open.end)) + ")";
        std::optional<SelectorList> list =
            m_scope ? relativeSelectors(where, m_scope.get()) : SelectorList::Parse(where);
        return list ? std::make_shared<const SelectorList>(std::move(*list)) : nullptr;
    }

    // An at-rule without a block: @import, or @layer naming the order of layers.
    void statement(const std::string &name, std::string_view condition, std::size_t layer, bool nested)
    {
        if (name == "layer") {
            if (const std::optional<std::vector<std::vector<std::string>>> names = LayerNames(condition))
                for (const std::vector<std::string> &path : *names)
                    m_reading.layers.Named(layer, path);
            return;
        }
        if (name == "charset")
            return;
        const bool allowed = m_importsAllowed && !nested;
        if (name != "import") {
            m_importsAllowed = false;
            return;
        }
        if (!allowed)
            return;
        std::optional<std::pair<std::string, std::string_view>> address = LeadingAddress(condition);
        if (!address)
            return;
        const std::string_view rest = address->second;
        CssTokenizer tokens(rest);
        CssToken token = tokens.NextNonWhitespace();
        // From a function's token: what it holds, and the token after it; nothing when the
        // text ends inside it.
        const auto argument = [&]() -> std::optional<std::string_view> {
            const std::size_t close = CssBlockClose(rest, token.begin);
            if (close >= rest.size())
                return std::nullopt;
            const std::string_view inside = rest.substr(token.end, close - token.end);
            tokens.Seek(close + 1);
            token = tokens.NextNonWhitespace();
            return inside;
        };
        std::size_t importLayer = layer;
        if (token.type == CssTokenType::Function && EqualsLowerAscii(token.value, "layer")) {
            const std::optional<std::string_view> inside = argument();
            const std::optional<std::vector<std::vector<std::string>>> names =
                inside ? LayerNames(*inside) : std::nullopt;
            if (!names || names->size() != 1)
                return;
            importLayer = m_reading.layers.Named(layer, names->front());
        } else if (token.type == CssTokenType::Ident && EqualsLowerAscii(token.value, "layer")) {
            importLayer = m_reading.layers.Anonymous(layer);
            token = tokens.NextNonWhitespace();
        }
        if (token.type == CssTokenType::Function && EqualsLowerAscii(token.value, "supports")) {
            const std::optional<std::string_view> inside = argument();
            // Either a condition or a bare declaration; in parentheses, both are a condition.
            if (!inside || !SupportsMatches("(" + std::string(*inside) + ")"))
                return;
        }
        if (!MediaMatches(rest.substr(token.begin), m_reading.environment))
            return;
        m_reading.import(address->first, importLayer);
    }

    Scanner m_scanner;
    std::size_t m_sheet;
    SheetReading &m_reading;
    bool m_importsAllowed = true;
    std::shared_ptr<const SelectorList> m_scope;                     // inside @scope: its root
    std::shared_ptr<const std::vector<ContainerQuery>> m_containers; // inside @container
    static constexpr std::size_t SmallestCopyBudget = std::size_t{1} << 20;
    std::size_t m_copyBudget; // how much of parent lists relative selectors may still copy
};

} // namespace

void ReadStyleSheet(std::string_view sheet, std::size_t sheetIndex, std::size_t layer, SheetReading &reading)
{
    SheetParser(sheet, sheetIndex, reading).ruleList(layer, true, 0);
}

std::vector<StyleDeclaration> ReadDeclarations(std::string_view declarations)
{
    std::vector<StyleDeclaration> result;
    Scanner scanner(declarations);
    while (true) {
        scanner.skipWhitespaceAndComments();
        if (scanner.atEnd())
            return result;
        if (scanner.peek() == ';') {
            scanner.advance();
            continue;
        }
        const bool atRule = scanner.peek() == '@';
        const std::size_t start = scanner.position();
        scanner.seek(";{");
        if (!scanner.atEnd() && scanner.peek() == '{') {
            scanner.skipBlock(); // a nested rule: a style attribute holds declarations only
            continue;
        }
        if (!atRule)
            if (std::optional<StyleDeclaration> declaration =
                    ReadDeclaration(scanner.slice(start, scanner.position())))
                result.push_back(*declaration);
    }
}
