#pragma once

#include "document/htmltokenizer.h"
#include "document/htmltree.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Builds an HtmlTree from the tokens of a page, mode by mode as HTML's tree construction
// does. Used by HtmlTree::Build.
class HtmlTreeBuilder {
public:
    HtmlTreeBuilder(std::string_view page, HtmlScripting scripting);
    HtmlTree build();

private:
    enum class Mode {
        Initial,
        BeforeHtml,
        BeforeHead,
        InHead,
        InHeadNoscript,
        AfterHead,
        InBody,
        Text,
        InTable,
        InTableText,
        InCaption,
        InColumnGroup,
        InTableBody,
        InRow,
        InCell,
        InTemplate,
        AfterBody,
        InFrameset,
        AfterFrameset,
        AfterAfterBody,
        AfterAfterFrameset,
    };
    enum class Scope { Default, ListItem, Button, Table };

    // A token as the modes see it: a tag with its lower-case name, a run of text that is all
    // whitespace or holds none, a comment, a doctype, or the end.
    struct Token {
        HtmlTokenKind kind = HtmlTokenKind::End;
        std::string name;
        const HtmlToken *raw = nullptr;
        std::string_view text;
        bool whitespace = false;
        bool selfClosing = false;
    };

    void process(Token &token);
    void processInMode(Mode mode, Token &token);
    void processForeign(Token &token);
    bool useForeignRules(const Token &token) const;

    void initial(Token &token);
    void beforeHtml(Token &token);
    void beforeHead(Token &token);
    void inHead(Token &token);
    void inHeadNoscript(Token &token);
    void afterHead(Token &token);
    void inBody(Token &token);
    void inBodyStartTag(Token &token);
    void inBodyEndTag(Token &token);
    void textMode(Token &token);
    void inTable(Token &token);
    void inTableText(Token &token);
    void inCaption(Token &token);
    void inColumnGroup(Token &token);
    void inTableBody(Token &token);
    void inRow(Token &token);
    void inCell(Token &token);
    void inTemplate(Token &token);
    void afterBody(Token &token);
    void inFrameset(Token &token);
    void afterFrameset(Token &token);
    void afterAfterBody(Token &token);
    void afterAfterFrameset(Token &token);

    // Nodes and the tree.
    std::uint32_t newNode(std::string_view name, HtmlNamespace ns);
    std::uint32_t createElement(const Token &tag, HtmlNamespace ns);
    std::uint32_t cloneElement(std::uint32_t element);
    void addAttributes(std::uint32_t element, const Token &tag, std::uint32_t *last);
    void addLaterTag(std::uint32_t element, const Token &tag, std::uint32_t *last);
    void appendChild(std::uint32_t parent, std::uint32_t child);
    void insertBefore(std::uint32_t parent, std::uint32_t child, std::uint32_t before);
    void detach(std::uint32_t child);
    void moveChildren(std::uint32_t from, std::uint32_t to);
    std::uint32_t intern(std::string_view name);
    HtmlTextRef keepText(std::string_view text, std::string_view source);

    // Where a node goes: a parent and the child it goes before (none: at the end).
    struct Place {
        std::uint32_t parent;
        std::uint32_t before = NoHtmlNode;
    };
    Place appropriatePlace(std::uint32_t target = NoHtmlNode) const;
    void insertAt(Place place, std::uint32_t node);
    std::uint32_t insertElement(const Token &tag, HtmlNamespace ns = HtmlNamespace::Html);
    void insertForeign(Token &tag, HtmlNamespace ns);
    void insertText(std::string_view text);
    void insertHead(Token &tag);
    void startTextElement(Token &tag, HtmlTextMode mode);

    // The stack of open elements and the list of active formatting elements.
    std::uint32_t current() const { return m_open.back(); }
    void push(std::uint32_t element);
    void pop();
    void popUntil(std::string_view name); // including it
    void popUntilOneOf(std::initializer_list<std::string_view> names);
    void removeFromStack(std::size_t index);
    bool isHtml(std::uint32_t node, std::string_view name) const;
    bool isHtmlOneOf(std::uint32_t node, std::initializer_list<std::string_view> names) const;
    bool isSpecial(std::uint32_t node) const;
    bool isBoundary(std::uint32_t node, Scope scope) const;
    bool inScope(std::string_view name, Scope scope) const;
    bool anyInScope(std::initializer_list<std::string_view> names, Scope scope) const;
    bool isOpen(std::uint32_t node) const;
    bool hasOpen(std::string_view name) const;
    std::size_t stackIndex(std::uint32_t node) const;
    void generateImpliedEndTags(std::string_view except = {});
    void generateAllImpliedEndTags();
    void closeP();
    void pushFormatting(std::uint32_t element);
    void reconstructFormatting();
    void clearFormattingToMarker();
    std::size_t formattingIndex(std::uint32_t element) const;
    bool adoptionAgency(const Token &tag);
    void anyOtherEndTag(const Token &tag);
    void clearStackBackTo(std::initializer_list<std::string_view> names);
    void resetInsertionMode();
    void closeCell();
    bool sameElement(std::uint32_t a, std::uint32_t b) const;
    bool isMathMlTextIntegrationPoint(std::uint32_t node) const;
    bool isHtmlIntegrationPoint(std::uint32_t node) const;
    void setEndTag(std::uint32_t node, const Token &tag);
    void stopParsing();

    std::string_view m_page;
    HtmlTokenizer m_tokenizer;
    HtmlScripting m_scripting;
    HtmlTree m_tree;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> m_nameIndex;
    std::vector<std::uint32_t> m_openByName; // how many open HTML elements have each name
    std::vector<std::uint32_t> m_open;
    std::vector<std::uint32_t> m_formatting; // a Marker at each cell, caption, template or object
    std::vector<Mode> m_templateModes;
    Mode m_mode = Mode::Initial;
    Mode m_originalMode = Mode::Initial;
    std::uint32_t m_head = NoHtmlNode;
    std::uint32_t m_form = NoHtmlNode;
    std::uint32_t m_htmlLast = NoHtmlNode; // the last attribute of the html element, and of the body
    std::uint32_t m_bodyLast = NoHtmlNode;
    bool m_framesetOk = true;
    bool m_fosterParenting = false;
    bool m_pendingNonWhitespace = false; // in table text
    std::vector<std::string_view> m_pendingText;
    bool m_stopped = false;
    bool m_skipNewline = false; // a line feed right after <pre>, <listing> or <textarea> is dropped
};
