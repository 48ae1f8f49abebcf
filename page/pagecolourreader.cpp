#include "pagecolourreader.h"

#include "attribute.h"
#include "document/pagemarkup.h"
#include "files/sheetaddress.h"
#include "files/sheetloader.h"
#include "sheet/mediaenvironment.h"
#include "sheet/stylesheet.h"
#include "stylecascade.h"
#include "syntax/pagetext.h"
#include "syntax/utf8.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <span>
#include <utility>

namespace {

// UTF-16 with a byte order mark as UTF-8; a lone surrogate becomes U+FFFD.
std::string_view WithoutUtf8Mark(std::string_view text)
{
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// Every style sheet of the page, the linked ones loaded, read into rules in order.
class SheetCollector {
public:
    // `pageSize`: the page's bytes as read, which its sheets share the limit with.
    SheetCollector(const ReadOptions &options, std::size_t pageSize, PageColours &page)
        : m_environment{1280, 800, options.dark}
        , m_loader(options.loader)
        , m_pageFolder(m_loader ? m_loader->Folder() : std::string())
        , m_used(pageSize)
        , m_page(page)
        , m_import([this](std::string_view address, std::size_t layer) {
            const std::string from = m_folders.back();
            link(m_inPage ? fromBase(address) : std::string(address), layer, from);
        })
    {
        m_names.emplace_back(); // sheet 0: the page itself
    }

    // The page's <base href>: the folder the page's own addresses are relative to.
    void setBase(std::string_view address)
    {
        address = address.substr(0, address.find_first_of("?#"));
        const std::size_t slash = address.rfind('/');
        m_baseFolder =
            slash == std::string_view::npos ? std::string() : std::string(address.substr(0, slash + 1));
        m_localBase = !address.starts_with("//") &&
                      (!HasScheme(address) || EqualsLowerAscii(address.substr(0, 5), "file:"));
    }

    void inlineSheet(std::string_view text, std::string_view media)
    {
        if (!MediaMatches(media, m_environment))
            return;
        m_folders.push_back(m_pageFolder);
        m_inPage = true;
        read(text, 0, LayerOrder::Unlayered);
        m_inPage = false;
        m_folders.pop_back();
    }

    void linkedSheet(std::string_view address, std::string_view media)
    {
        if (MediaMatches(media, m_environment))
            link(fromBase(address), LayerOrder::Unlayered, m_pageFolder);
    }

    std::vector<StyleRule> &rules() { return m_rules; }
    const MediaEnvironment &environment() const { return m_environment; }
    const LayerOrder &layers() const { return m_layers; }
    const PropertyRegistry &properties() const { return m_properties; }
    const std::vector<std::string> &names() const { return m_names; }

    // Where a value the sheets hold stands: the sheet's index and the value's first byte in
    // it; nothing for text of the page's own.
    std::optional<std::pair<std::size_t, std::size_t>> placeOf(std::string_view value) const
    {
        for (std::size_t index = 0; index < m_loaded.size(); ++index) {
            const std::string &sheet = m_loaded[index];
            if (value.data() >= sheet.data() && value.data() + value.size() <= sheet.data() + sheet.size())
                return std::pair{index + 1, static_cast<std::size_t>(value.data() - sheet.data())};
        }
        return std::nullopt;
    }

private:
    // How many sheets one page may link and import, all told: enough for any real page, and
    // a bound on what a page that imports itself over and over can cost.
    static constexpr std::size_t MostLinkedSheets = 256;
    // How many sheets not read the note names: more would not fit on the screen.
    static constexpr std::size_t MostProblemsNamed = 8;

    static bool HasScheme(std::string_view address)
    {
        const std::size_t colon = address.find(':');
        return colon != std::string_view::npos && colon > 0 && IsAsciiAlpha(address[0]) &&
               address.substr(0, colon).find_first_of("/?#") == std::string_view::npos;
    }

    // An address of the page's own, with its base put before it: a relative one goes below
    // the base's folder, and one from the root too when the base is not a local file.
    std::string fromBase(std::string_view address) const
    {
        address = Trimmed(address);
        if (m_baseFolder.empty() || HasScheme(address) || address.starts_with("//") ||
            (address.starts_with('/') && m_localBase))
            return std::string(address);
        return m_baseFolder + std::string(address);
    }

    void read(std::string_view text, std::size_t sheet, std::size_t layer)
    {
        SheetReading reading{m_environment, m_layers, m_rules, m_import, m_properties};
        ReadStyleSheet(WithoutUtf8Mark(text), sheet, layer, reading);
    }

    void problem(ProblemKind kind, std::string_view address, std::string detail = {})
    {
        if (m_page.sheetProblems.size() >= MostProblemsNamed)
            return;
        PageProblem found{kind, std::string(address), std::move(detail)};
        if (std::find(m_page.sheetProblems.begin(), m_page.sheetProblems.end(), found) ==
            m_page.sheetProblems.end())
            m_page.sheetProblems.push_back(std::move(found));
    }

    // A sheet found, or why not: its text, its absolute path and the name the note gives it.
    struct LoadedSheet {
        PageFile file;
        std::string path;
        std::string name;
    };

    // How the note names a sheet: by its path from the page's folder ("css/site.css",
    // "../css/main.css") where the two share a folder below the disk's root, else by its
    // whole path ("/etc/site.css"). Folders are compared by whole names, so that "site-x/"
    // is no folder of "site/".
    std::string nameOf(const std::string &path) const
    {
        std::size_t shared = 0; // the length of the folders both paths begin with
        for (std::size_t slash = path.find('/', 1);
             slash != std::string::npos && slash < m_pageFolder.size() &&
             path.compare(0, slash + 1, m_pageFolder, 0, slash + 1) == 0;
             slash = path.find('/', slash + 1))
            shared = slash + 1;
        if (shared == 0)
            return path;
        std::string name;
        for (std::size_t slash = m_pageFolder.find('/', shared); slash != std::string::npos;
             slash = m_pageFolder.find('/', slash + 1))
            name += "../";
        return name + path.substr(shared);
    }

    bool importing(const std::string &path) const
    {
        return std::find(m_importing.begin(), m_importing.end(), path) != m_importing.end();
    }

    // A sheet written for a site served from its root ("/css/site.css"): in the nearest of
    // the page's folder and those above it that holds it, the disk's root last, where a
    // browser given the page's file: address looks. Nothing when it is being read already.
    std::optional<LoadedSheet> loadFromSiteRoot(const std::string &below, std::size_t largest)
    {
        for (std::string folder = m_pageFolder;; folder.resize(folder.rfind('/', folder.size() - 2) + 1)) {
            std::string path = folder + below;
            if (importing(path))
                return std::nullopt;
            PageFile file = m_loader->Load(path, largest);
            if (file.problem != FileProblem::Missing || folder == "/") {
                const std::string root = folder == "/" ? folder : folder.substr(0, folder.size() - 1);
                return LoadedSheet{std::move(file), std::move(path), "/" + below + " in " + root};
            }
        }
    }

    void link(std::string_view address, std::size_t layer, const std::string &from)
    {
        if (Trimmed(address).empty())
            return;
        if (m_pageFolder.empty()) {
            problem(ProblemKind::LinkedWithoutFolder, address);
            return;
        }
        const std::variant<SheetPath, ProblemKind> resolved = ResolveSheetAddress(address, from);
        if (const ProblemKind *kind = std::get_if<ProblemKind>(&resolved)) {
            problem(*kind, address);
            return;
        }
        const SheetPath &sheet = std::get<SheetPath>(resolved);
        // A sheet that imports itself, directly or not, is read once on that path.
        if (m_attempts >= MostLinkedSheets || (!sheet.fromSiteRoot && importing(sheet.path)))
            return;
        ++m_attempts;
        const std::size_t largest = LargestPage - m_used;
        std::optional<LoadedSheet> loaded =
            sheet.fromSiteRoot
                ? loadFromSiteRoot(sheet.path, largest)
                : LoadedSheet{m_loader->Load(sheet.path, largest), sheet.path, nameOf(sheet.path)};
        if (!loaded)
            return;
        PageFile &file = loaded->file;
        if (sheet.fromSiteRoot && file.problem == FileProblem::Missing) {
            problem(ProblemKind::LinkedNowhereAbove, address);
            return;
        }
        if (!file.Read()) {
            problem(file.problem == FileProblem::TooLarge ? ProblemKind::LinkedBeyondLimit
                                                          : ProblemKind::LinkedNotRead,
                    address, FileProblemText(file));
            return;
        }
        if (file.text.size() > largest) {
            problem(ProblemKind::LinkedBeyondLimit, address);
            return;
        }
        m_used += file.text.size();
        m_loaded.push_back(std::move(file.text));
        m_names.push_back(std::move(loaded->name));
        m_folders.push_back(loaded->path.substr(0, loaded->path.rfind('/') + 1));
        m_importing.push_back(std::move(loaded->path));
        const bool inPage = std::exchange(m_inPage, false);
        read(m_loaded.back(), m_names.size() - 1, layer);
        m_inPage = inPage;
        m_importing.pop_back();
        m_folders.pop_back();
    }

    MediaEnvironment m_environment;
    SheetLoader *m_loader;
    std::string m_pageFolder; // absolute, with its trailing '/'; empty without a loader
    std::size_t m_used;
    PageColours &m_page;
    ImportHandler m_import;
    LayerOrder m_layers;
    std::vector<StyleRule> m_rules;
    PropertyRegistry m_properties;
    std::deque<std::string> m_loaded;     // the linked sheets' text, which the rules point into
    std::vector<std::string> m_names;     // per sheet: empty for the page, else as the note names it
    std::vector<std::string> m_folders;   // of the sheets being read, innermost last
    std::vector<std::string> m_importing; // their absolute paths
    std::size_t m_attempts = 0;
    std::string m_baseFolder; // empty without a <base href>
    bool m_localBase = true;
    bool m_inPage = false; // reading a <style> element, whose imports start from the base
};

// A over B, as a browser paints a translucent colour over what lies below it.
Rgba Over(const Rgba &top, const Rgba &below)
{
    const double alpha = top.alpha + below.alpha * (1 - top.alpha);
    if (alpha <= 0)
        return {0, 0, 0, 0};
    const auto channel = [&](double a, double b) {
        return (a * top.alpha + b * below.alpha * (1 - top.alpha)) / alpha;
    };
    return {channel(top.red, below.red), channel(top.green, below.green), channel(top.blue, below.blue),
            alpha};
}

constexpr Rgba White{1, 1, 1, 1};

// A style sheet read alone is read as what it is written for: the sheet of a page with content
// before the link, a heading and a paragraph, as tests/differential gives it to Chromium.
// With an empty body a skip link's rule, "body > a:first-child", would colour every link.
constexpr std::string_view StyleSheetPage = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                                            "<link rel=\"stylesheet\" href=\"\">\n</head><body>\n"
                                            "<h1>A heading</h1>\n<p>A paragraph.</p>\n</body></html>\n";

// The attribute for a colour the page gives, blended over `below` when it is translucent.
FoundColour Found(const CascadedColour &cascaded, const Rgba &below, ProblemKind blended,
                  const std::vector<std::string> &names)
{
    FoundColour found;
    if (!cascaded.fromPage) {
        found.problem = cascaded.problem;
        return found;
    }
    if (cascaded.colour.alpha <= 0) {
        found.problem = PageProblem{ProblemKind::Transparent, {}, {}};
        return found;
    }
    found.colour = CompositeOver(cascaded.colour, Displayed(below));
    if (cascaded.colour.alpha < 1)
        found.remark = PageProblem{blended, {}, {}};
    else
        found.remark = cascaded.problem;
    found.source = names[cascaded.sheet];
    return found;
}

// Where most of the page's own links take a colour other than the added link's: the colour
// and where it comes from.
std::optional<OwnLinksColour> OwnLinksSummary(const StyleCascade &cascade, const SelectorDocument &document,
                                              const std::vector<StyleRule> &rules, const Rgba &background)
{
    const std::vector<OwnLinkColour> &links = cascade.OwnLinks();
    const auto shown = [&](const CascadedColour &colour) {
        return CompositeOver(colour.colour, Displayed(background));
    };
    std::vector<std::pair<Rgb, std::size_t>> counts; // colour, links showing it
    for (const OwnLinkColour &link : links) {
        const Rgb colour = shown(link.colour);
        const auto counted = std::find_if(counts.begin(), counts.end(),
                                          [&](const auto &entry) { return entry.first == colour; });
        if (counted == counts.end())
            counts.emplace_back(colour, 1);
        else
            ++counted->second;
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    if (most == counts.end() || most->second * 2 <= links.size() ||
        most->first == shown(cascade.Colour(StyleCascade::Element::Link)))
        return std::nullopt;
    const OwnLinkColour &first = *std::find_if(links.begin(), links.end(), [&](const OwnLinkColour &link) {
        return shown(link.colour) == most->first;
    });
    OwnLinksColour summary{.colour = most->first,
                           .place = OwnLinksColour::Place::Browser,
                           .selector = {},
                           .count = most->second,
                           .total = links.size()};
    if (first.colour.declaredBy.styleAttribute)
        summary.place = OwnLinksColour::Place::StyleAttributes;
    if (!first.colour.fromPage || !first.colour.declaredBy.rule)
        return summary;
    const SelectorList &selectors = *rules[*first.colour.declaredBy.rule].selectors;
    const std::optional<std::string_view> own =
        selectors.MatchingText({.document = &document, .index = first.element});
    if (!own) {
        // The rule coloured an ancestor, which the link inherits from.
        for (SelectorDocument::Element at = document.Parent(first.element); at != SelectorDocument::None;
             at = document.Parent(at))
            if (const std::optional<std::string_view> text =
                    selectors.MatchingText({.document = &document, .index = at})) {
                summary.place = OwnLinksColour::Place::Inside;
                summary.selector = *text;
                return summary;
            }
        return summary;
    }
    // "nav a" and ".content > p a:link" are rules for links inside something.
    const std::size_t lastCombinator = own->find_last_of(" >~+");
    const std::string_view last =
        lastCombinator == std::string_view::npos ? *own : own->substr(lastCombinator + 1);
    if (lastCombinator != std::string_view::npos &&
        (last == "a" || last.starts_with("a:") || last.starts_with("a["))) {
        summary.place = OwnLinksColour::Place::Inside;
        summary.selector = Trimmed(own->substr(0, lastCombinator));
        return summary;
    }
    summary.place = OwnLinksColour::Place::Rule;
    summary.selector = *own;
    return summary;
}

// Whether a rule's selectors pick nothing of the page but html, the body and links, so that
// its value can change without changing anything else.
bool SelectsOnlyPageParts(const SelectorList &selectors, const SelectorDocument &document)
{
    std::vector<SelectorDocument::Element> below{document.Root()};
    while (!below.empty()) {
        const SelectorDocument::Element element = below.back();
        below.pop_back();
        const bool pagePart =
            element == document.Root() || element == document.Body() || document.IsLink(element);
        if (!pagePart && selectors.Match({&document, element}))
            return false;
        for (SelectorDocument::Element child = document.FirstChild(element); child != SelectorDocument::None;
             child = document.Next(child))
            below.push_back(child);
    }
    return true;
}

// How the declaration that decided a colour stands: its rule's selector, weight and layer,
// or the style attribute it is in.
std::optional<DecidingRule> DescribeRule(const CascadedColour &cascaded, SelectorElement element,
                                         const std::vector<StyleRule> &rules, const LayerOrder &layers,
                                         const std::vector<StyleDeclaration> &htmlStyle,
                                         const std::vector<StyleDeclaration> &bodyStyle)
{
    if (cascaded.decidedBy.empty())
        return std::nullopt;
    const std::string_view value = cascaded.decidedBy.front().text;
    DecidingRule rule;
    const auto takeDeclaration = [&](const std::vector<StyleDeclaration> &declarations) {
        for (const StyleDeclaration &declaration : declarations)
            if (declaration.value.data() == value.data()) {
                rule.property = declaration.property;
                rule.important = declaration.important;
            }
    };
    if (cascaded.declaredBy.styleAttribute) {
        rule.styleAttribute = true;
        takeDeclaration(htmlStyle);
        rule.onRoot = !rule.property.empty();
        takeDeclaration(bodyStyle);
        return rule;
    }
    if (!cascaded.declaredBy.rule)
        return std::nullopt;
    const StyleRule &styleRule = rules[*cascaded.declaredBy.rule];
    takeDeclaration(styleRule.declarations);
    rule.layered = styleRule.layer != LayerOrder::Unlayered;
    rule.layer = layers.DottedName(styleRule.layer);
    const SelectorDocument &document = *element.document;
    // The element itself, or the ancestor it inherits the colour from.
    for (SelectorElement at = element; at.index != SelectorDocument::None;
         at = at.relative(document.Parent(at.index))) {
        const std::optional<std::string_view> text = styleRule.selectors->MatchingText(at);
        if (!text)
            continue;
        rule.selector = *text;
        rule.onRoot = at.index == document.Root();
        rule.specificity = *styleRule.selectors->Match(at);
        const std::optional<SelectorList> alone = SelectorList::Parse(*text);
        rule.standsAlone = !styleRule.containers && !styleRule.selectors->Nested() && alone &&
                           alone->Match(at) == rule.specificity;
        break;
    }
    rule.onlyPageParts = SelectsOnlyPageParts(*styleRule.selectors, document);
    return rule;
}

} // namespace

PageColours ReadPageColours(std::string_view text, const ReadOptions &options)
{
    PageColours page;
    if (text.size() > LargestPage) {
        page.refusal = PageProblem{ProblemKind::TooLarge, {}, {}};
        return page;
    }
    const std::size_t pageSize = text.size();
    const std::string_view asRead = text;
    std::string decoded;
    if (text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE")) {
        decoded = FromUtf16(text, text[0] == '\xFE');
        text = decoded;
    }
    text = WithoutUtf8Mark(text);
    const PageMarkup markup = options.styleSheet ? PageMarkup{} : ScanMarkup(text);
    SheetCollector sheets(options, pageSize, page);
    if (markup.base)
        sheets.setBase(*markup.base);
    if (options.styleSheet || (!markup.hasBody && markup.sheets.empty()))
        sheets.inlineSheet(text, {});
    // Where each of the page's sheets ends, by the rules read so far, for a writer's rules.
    std::vector<std::pair<std::size_t, std::size_t>> sheetEnds;
    for (const MarkupSheet &sheet : markup.sheets) {
        if (sheet.linked)
            sheets.linkedSheet(sheet.address, sheet.media);
        else
            sheets.inlineSheet(sheet.text, sheet.media);
        sheetEnds.emplace_back(sheets.rules().size(), sheet.end);
    }
    const std::vector<int> ranks = sheets.layers().Ranks();
    // Text read as a style sheet has no doctype to leave quirks mode by, but is no page either.
    const bool quirks =
        markup.quirks && !options.styleSheet && !options.xml && (markup.hasBody || !markup.sheets.empty());
    const HtmlTree styleSheetTree = options.styleSheet ? HtmlTree::Build(StyleSheetPage) : HtmlTree();
    const SelectorDocument document(options.styleSheet ? styleSheetTree : markup.tree, quirks);
    // Read where they stand in the page, so that each value knows its place.
    const std::vector<StyleDeclaration> htmlStyle =
        ReadDeclarations(document.Attribute(document.Root(), "style").value_or(""));
    const std::vector<StyleDeclaration> bodyStyle =
        ReadDeclarations(document.Attribute(document.Body(), "style").value_or(""));
    const StyleCascade cascade({.rules = sheets.rules(),
                                .layerRanks = ranks,
                                .htmlStyle = htmlStyle,
                                .bodyStyle = bodyStyle,
                                .styleAttributeSheet = 0,
                                .metaColourScheme = markup.colourScheme,
                                .dark = options.dark,
                                .document = document,
                                .quirks = quirks,
                                .viewportWidth = sheets.environment().width,
                                .properties = sheets.properties()});

    using Element = StyleCascade::Element;
    const std::vector<std::string> &names = sheets.names();
    // The window shows html's background; when html has none, body's takes its place.
    const CascadedColour htmlBackground = cascade.Background(Element::Html);
    const CascadedColour bodyBackground = cascade.Background(Element::Body);
    const Rgba window = cascade.Canvas();
    const ProblemKind blended =
        window == White ? ProblemKind::BlendedOverWhite : ProblemKind::BlendedOverDarkCanvas;
    const Rgba canvas = Over(htmlBackground.colour, window);
    FoundColour &background = page.attributes[IndexOf(Attribute::BGCOLOR)];
    const bool htmlShowsBackground = htmlBackground.fromPage && htmlBackground.colour.alpha > 0;
    if (bodyBackground.colour.alpha > 0 || !htmlShowsBackground)
        background = Found(bodyBackground, canvas,
                           htmlShowsBackground ? ProblemKind::BlendedOverRoot : blended, names);
    else
        background = Found(htmlBackground, window, blended, names);
    if (!background.colour && !background.problem)
        background.problem =
            htmlBackground.fromPage ? PageProblem{ProblemKind::Transparent, {}, {}} : htmlBackground.problem;
    // A gradient shows as the average of its colours over the element's own background
    // colour; an image's colours are unknown, and the colour under it stays.
    const std::optional<BackgroundImage> htmlImage = cascade.Image(Element::Html);
    const std::optional<BackgroundImage> bodyImage = cascade.Image(Element::Body);
    const auto gradientOver = [](const std::optional<BackgroundImage> &image, const Rgba &below) {
        return image && image->image.gradient ? Over(image->image.average, below) : below;
    };
    const Rgba underBody = gradientOver(htmlImage, canvas);
    const Rgba shown = gradientOver(bodyImage, Over(bodyBackground.colour, underBody));
    const std::optional<BackgroundImage> &image =
        bodyImage || bodyBackground.colour.alpha >= 1 ? bodyImage : htmlImage;
    if (image && image->image.gradient) {
        background.colour = Displayed(shown);
        background.problem.reset();
        background.remark = PageProblem{ProblemKind::BackgroundGradient, {}, {}};
        background.source = names[image->sheet];
    } else if (image) {
        if (background.colour)
            background.remark = PageProblem{ProblemKind::UnderBackgroundImage, {}, {}};
        else
            background.problem = PageProblem{ProblemKind::BackgroundIsImage, {}, {}};
    }

    const std::pair<Attribute, Element> foreground[] = {{Attribute::TEXT, Element::Body},
                                                        {Attribute::LINK, Element::Link},
                                                        {Attribute::ALINK, Element::ActiveLink},
                                                        {Attribute::VLINK, Element::VisitedLink}};
    for (const auto &[attribute, element] : foreground)
        page.attributes[IndexOf(attribute)] =
            Found(cascade.Colour(element), shown, ProblemKind::BlendedOverBackground, names);
    page.ownLinks = OwnLinksSummary(cascade, document, sheets.rules(), shown);

    // Where each colour's deciding values stand, in the file as read: the page's own bytes
    // only when the reader reads them as they are.
    const auto place = [&](const DecidingValue &value) -> std::optional<ValuePlace> {
        if (const std::optional<std::pair<std::size_t, std::size_t>> inSheet = sheets.placeOf(value.text))
            return ValuePlace{value.kind, names[inSheet->first], inSheet->second,
                              inSheet->second + value.text.size()};
        if (!decoded.empty() || value.text.data() < asRead.data() ||
            value.text.data() + value.text.size() > asRead.data() + asRead.size())
            return std::nullopt;
        const auto begin = static_cast<std::size_t>(value.text.data() - asRead.data());
        return ValuePlace{value.kind, {}, begin, begin + value.text.size()};
    };
    const auto places = [&](FoundColour &found, const CascadedColour &cascaded) {
        if (!found.colour)
            return;
        for (const DecidingValue &value : cascaded.decidedBy)
            if (const std::optional<ValuePlace> where = place(value))
                found.places.push_back(*where);
    };
    const bool htmlDecidesBackground = htmlShowsBackground && bodyBackground.colour.alpha <= 0;
    places(background, htmlDecidesBackground ? htmlBackground : bodyBackground);
    for (const auto &[attribute, element] : foreground)
        places(page.attributes[IndexOf(attribute)], cascade.Colour(element));
    if (options.describeRules) {
        // A value that was there and not taken is described too: a writer must outweigh it.
        const auto describe = [&](FoundColour &found, const CascadedColour &cascaded,
                                  SelectorElement element) {
            found.rule =
                DescribeRule(cascaded, element, sheets.rules(), sheets.layers(), htmlStyle, bodyStyle);
            if (!found.rule || !cascaded.declaredBy.rule || !decoded.empty())
                return;
            const auto holding = std::find_if(
                sheetEnds.begin(), sheetEnds.end(),
                [rule = *cascaded.declaredBy.rule](const auto &end) { return end.first > rule; });
            if (holding != sheetEnds.end())
                found.rule->sheetEnd =
                    holding->second + static_cast<std::size_t>(text.data() - asRead.data());
        };
        describe(background, htmlDecidesBackground ? htmlBackground : bodyBackground,
                 {&document, htmlDecidesBackground ? document.Root() : document.Body()});
        const SelectorDocument::Element link = document.AddedLink();
        describe(page.attributes[IndexOf(Attribute::TEXT)], cascade.Colour(Element::Body),
                 {&document, document.Body()});
        describe(page.attributes[IndexOf(Attribute::LINK)], cascade.Colour(Element::Link), {&document, link});
        describe(page.attributes[IndexOf(Attribute::VLINK)], cascade.Colour(Element::VisitedLink),
                 {&document, link, true, false});
        describe(page.attributes[IndexOf(Attribute::ALINK)], cascade.Colour(Element::ActiveLink),
                 {&document, link, false, true});
    }
    return page;
}
