/*
 * Builds the report as one HTML page out of strings. Finish writes the fixed head, then the
 * counts, then an article for each page AddPage has stored: an error line for one that could not
 * be read, otherwise a sample, swatches and a table of pairs. The helpers return fragments and
 * write nothing; Finish alone sends text to the OutputFile. File names and error texts are escaped
 * there with HtmlText, while PageHref encodes the link targets. Finish is to be called once, after
 * the last AddPage.
 */
#include "htmlreport.h"

#include "contrast.h"
#include "outputfile.h"
#include "reporttext.h"

#include <filesystem>

namespace {

// Stops inside the head element, because the title holds counts known only to Finish, which writes
// it and closes the head. The class names here are the ones the helpers below put in their markup,
// so a name has to change in both places. The policy admits inline styles, which the specimens and
// swatches need for their colours; a script, image or font added to the page would be blocked by
// it.
constexpr std::string_view Head = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<meta name="generator" content="colourforge --check">
<style>
:root {
  color-scheme: light dark;
  --paper: #f4f5f7; --card: #ffffff; --ink: #1c2026; --muted: #59616c; --line: #d4d9e0;
  --accent: #0b57d0; --fail: #a3001b; --fail-paper: #fdecee; --pass: #17642b; --pass-paper: #e4f3e7;
  --warn: #7a4600; --warn-paper: #fff2d9;
}
@media (prefers-color-scheme: dark) {
  :root {
    --paper: #14171c; --card: #1e232a; --ink: #e7eaef; --muted: #a4aebb; --line: #3a424d;
    --accent: #8ab4f8; --fail: #ffb4c0; --fail-paper: #4b1821; --pass: #a3e2b2; --pass-paper: #173a22;
    --warn: #ffd58f; --warn-paper: #3f2d0c;
  }
}
* { box-sizing: border-box; }
body { margin: 0; background: var(--paper); color: var(--ink); font: 15px/1.5 system-ui, sans-serif; }
header, main { max-width: 1200px; margin: 0 auto; padding: 1rem; }
header { padding-bottom: 0; }
h1 { font-size: 1.6rem; line-height: 1.2; margin: .5rem 0 .75rem; }
.tally { list-style: none; display: flex; flex-wrap: wrap; gap: .5rem; padding: 0; margin: 0 0 .75rem; }
.tally li { padding: .2rem .8rem; border-radius: 999px; border: 1px solid var(--line); background: var(--card); font-weight: 600; }
.tally .fail { color: var(--fail); background: var(--fail-paper); border-color: currentColor; }
.tally .pass { color: var(--pass); background: var(--pass-paper); }
.tally .warn { color: var(--warn); background: var(--warn-paper); border-color: currentColor; }
.about { color: var(--muted); max-width: 70ch; margin: 0; }
article { background: var(--card); border: 1px solid var(--line); border-radius: 10px; padding: 1rem;
  margin: 0 0 1rem; display: grid; gap: .9rem 1.5rem; grid-template-columns: minmax(0, 1fr); }
article.fails { border-left: 6px solid var(--fail); }
article.unreadable { border-left: 6px solid var(--warn); }
@media (min-width: 900px) {
  article { grid-template-columns: minmax(0, 5fr) minmax(0, 7fr); }
  article > h2, article > .error { grid-column: 1 / -1; }
}
h2 { margin: 0; font-size: 1.05rem; display: flex; flex-wrap: wrap; gap: .3rem .75rem; align-items: baseline; }
h2 a { color: var(--accent); overflow-wrap: anywhere; }
.verdict { font-size: .85rem; padding: .05rem .65rem; border-radius: 999px; white-space: nowrap; }
.verdict.fail { color: var(--fail); background: var(--fail-paper); }
.verdict.pass { color: var(--pass); background: var(--pass-paper); }
.verdict.warn { color: var(--warn); background: var(--warn-paper); }
.verdict.other { color: var(--muted); border: 1px solid var(--line); }
.error { margin: 0; overflow-wrap: anywhere; }
.specimen { border: 1px solid var(--line); border-radius: 8px; padding: .9rem 1.1rem; font: 17px/1.5 Georgia, serif;
  color-scheme: light; }
.specimen p { margin: 0 0 .5rem; }
.specimen .links { display: flex; flex-wrap: wrap; gap: .25rem 1.25rem; margin: 0; }
.specimen u { text-underline-offset: .15em; }
.swatches { list-style: none; padding: 0; margin: .75rem 0 0; display: grid; gap: .5rem;
  grid-template-columns: repeat(5, minmax(0, 1fr)); }
.swatches li { font-size: .75rem; line-height: 1.3; min-width: 0; }
.swatches .name { display: block; margin-top: .3rem; font-weight: 600; letter-spacing: .02em; }
.swatches small { display: block; color: var(--muted); }
.swatch { display: block; height: 2.25rem; border-radius: 6px; border: 1px solid var(--line); }
.swatch.small { display: inline-block; width: 1rem; height: 1rem; border-radius: 3px; margin-right: .3rem;
  vertical-align: -.15rem; }
code { font: .85rem/1.2 ui-monospace, "DejaVu Sans Mono", monospace; }
table { width: 100%; border-collapse: collapse; font-size: .88rem; }
caption { text-align: left; font-weight: 600; padding-bottom: .25rem; }
th, td { text-align: left; padding: .3rem .45rem; border-bottom: 1px solid var(--line); white-space: nowrap;
  vertical-align: baseline; }
thead th { color: var(--muted); font-weight: 600; font-size: .8rem; }
td.ratio { text-align: right; font-variant-numeric: tabular-nums; }
td.nearest { white-space: normal; }
.mark.fail { color: var(--fail); font-weight: 700; }
.mark .level { display: none; }
.mark.pass { color: var(--pass); }
tr.fails th { color: var(--fail); }
.nearest > span { display: inline-block; margin-right: .7rem; white-space: nowrap; }
@media (max-width: 599px) {
  header, main { padding: .75rem; }
  article { padding: .75rem; }
  .swatches { gap: .35rem; }
  .swatches .name { font-size: .68rem; letter-spacing: 0; }
  thead { display: none; }
  table, tbody, tr, th, td { display: block; }
  tr { display: grid; grid-template-columns: max-content minmax(0, 1fr) auto auto; align-items: baseline;
    column-gap: .6rem; border-bottom: 1px solid var(--line); padding: .3rem 0; }
  th, td { border: 0; padding: 0; }
  td.nearest { grid-column: 1 / -1; }
  td.nearest:empty { display: none; }
  .mark .level { display: inline; }
  .mark .word { display: none; }
}
</style>
)";

// A relative URL for the page, whose every byte but the safe ones is percent-encoded, or a
// file: URL where no relative one can be made.
std::string PageHref(const std::string &page, const std::string &reportFolder)
{
    std::error_code error;
    // The error code keeps a failure from throwing; it is tested below. lexically_normal folds "."
    // and ".." by spelling alone and follows no symbolic link.
    const std::filesystem::path absolute = std::filesystem::absolute(page, error).lexically_normal();
    // For the page /srv/site/a b.html, a report in /srv gives "site/a b.html" and one in /srv/out
    // gives "../site/a b.html". The result is empty when reportFolder is empty, since an absolute
    // path has no relative form from a base that is not absolute.
    std::string path = absolute.lexically_relative(reportFolder).string();
    std::string href;
    if (error || path.empty()) {
        path = absolute.string();
        href = "file://";
    }
    constexpr char HexDigits[] = "0123456789ABCDEF";
    for (const char character : path) {
        // Without the cast, a byte above 0x7F could be negative where char is signed, and the
        // shift below would index before the start of HexDigits.
        const auto byte = static_cast<unsigned char>(character);
        // Works on bytes, not characters: a space becomes %20, and an é stored as UTF-8 becomes
        // %C3%A9. "#" and "?" are encoded so that they do not end the path, and ":" so that a
        // relative name such as a:b.html is not read as a URL with the scheme "a". "/" stays, as
        // it separates the folders.
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/')
            href += character;
        else
            href += {'%', HexDigits[byte >> 4], HexDigits[byte & 0xF]};
    }
    return href;
}

// The attributes are pasted into the tag as they are, so they must be finished HTML and begin with
// a space. The default gives the small inline square that Nearest uses; Swatches passes its own
// for the large one.
std::string Swatch(Rgb colour, const std::string &attributes = " class=\"swatch small\"")
{
    return "<span" + attributes + " style=\"background-color: " + HexCode(colour) + "\"></span>";
}

// In narrow windows, where the table's head is hidden, the mark names its level instead of
// the word: "✗ AAA".
std::string Mark(bool passes, ReadableLevel level)
{
    // Both the level and the word are put in the markup at any width; the style sheet hides one of
    // them.
    const std::string levelName = "<span class=\"level\">" + std::string(LevelName(level)) + "</span>";
    return passes ? "<span class=\"mark pass\">✓ " + levelName + "<span class=\"word\">pass</span></span>"
                  : "<span class=\"mark fail\">✗ " + levelName + "<span class=\"word\">FAIL</span></span>";
}

// AA is tested first: a page that fails it gets that single badge and no word on AAA, while one
// that passes AA alone gets two badges. Finish calls this only for pages that were read.
std::string PageVerdict(const PageCheck &check)
{
    if (!check.Passes(ReadableLevel::AA))
        return "<span class=\"verdict fail\">✗ Fails AA</span>";
    if (!check.Passes(ReadableLevel::AAA))
        return "<span class=\"verdict pass\">✓ Passes AA</span> <span class=\"verdict other\">✗ Fails "
               "AAA</span>";
    return "<span class=\"verdict pass\">✓ Passes AA and AAA</span>";
}

// The colours are written inline because they differ from article to article. The sample links are
// u elements: underlined like links, but leading nowhere and not recoloured by the browser as
// visited.
std::string Specimen(const PageCheck &check)
{
    const auto colour = [&check](Attribute attribute) { return HexCode(check.colours[IndexOf(attribute)]); };
    const auto link = [&colour](Attribute attribute, const char *words) {
        return "<u style=\"color: " + colour(attribute) + "\">" + words + "</u>";
    };
    return "<div class=\"specimen\" style=\"background-color: " + colour(Attribute::BGCOLOR) +
           "; color: " + colour(Attribute::TEXT) +
           "\">\n<p>Body text looks like this: the quick brown fox jumps over the lazy dog.</p>\n"
           "<p class=\"links\">" +
           link(Attribute::LINK, "A link") + " " + link(Attribute::ALINK, "An active link") + " " +
           link(Attribute::VLINK, "A visited link") + "</p>\n</div>\n";
}

std::string Swatches(const PageCheck &check)
{
    std::string html = "<ul class=\"swatches\">\n";
    // The order of AllAttributes is the order on the page. The style sheet lays out five equal
    // columns, so a further attribute would wrap to a second row unless that number changes too.
    for (Attribute attribute : AllAttributes) {
        const std::size_t index = IndexOf(attribute);
        const std::string name(AttributeName(attribute));
        html += "<li>" + Swatch(check.colours[index], " class=\"swatch\" data-attribute=\"" + name + "\"") +
                "<span class=\"name\">" + name + "</span><code>" + HexCode(check.colours[index]) + "</code>" +
                (check.setByPage[index] ? "" : "<small>not set</small>") + "</li>\n";
    }
    return html + "</ul>\n";
}

// Gives the suggestions for the levels a pair fails. A ratio of 4.48 on the background fails both,
// so suggestions #767676 and #595959 give two entries, marked AA and AAA. A pair that passes both
// gives an empty string, and nothing, not even a space, may be added around it: in narrow windows
// the style sheet hides the cell by :empty.
std::string Nearest(const PageCheck::Pair &result)
{
    std::string html;
    // A missing colour is still shown, as "none", so that a failed level is not mistaken for a
    // passed one.
    const auto add = [&html](const std::optional<Rgb> &colour, const std::string &levels) {
        html += "<span>" + (colour ? Swatch(*colour) + "<code>" + HexCode(*colour) + "</code>" : "none") +
                "&nbsp;" + levels + "</span>";
    };
    const std::size_t aa = IndexOf(ReadableLevel::AA), aaa = IndexOf(ReadableLevel::AAA);
    // Equal suggestions are merged into one entry, and two missing ones compare equal too, giving
    // "none" for "AA, AAA". Testing AA is enough here, because the minimum for AAA is never the
    // lower one: a pair that fails AA fails both.
    if (!result.passes[aa] && result.suggestions[aa] == result.suggestions[aaa])
        add(result.suggestions[aa], "AA, AAA");
    else {
        if (!result.passes[aa])
            add(result.suggestions[aa], "AA");
        if (!result.passes[aaa])
            add(result.suggestions[aaa], "AAA");
    }
    return html;
}

std::string Pairs(const PageCheck &check)
{
    std::string html = "<table>\n<thead><tr><th scope=\"col\">Pair</th><th scope=\"col\">Ratio</th>"
                       "<th scope=\"col\">AA</th><th scope=\"col\">AAA</th>"
                       "<th scope=\"col\">Nearest that passes</th></tr></thead>\n<tbody>\n";
    for (std::size_t index = 0; index < CheckPairs.size(); ++index) {
        // Names come from CheckPairs and figures from check.pairs at the same index, so the two
        // arrays must keep the same order.
        const PageCheck::Pair &result = check.pairs[index];
        // AA alone colours the row's heading. A ratio of 5.2 on the background gets a ✗ in the AAA
        // cell but leaves the heading plain.
        const bool failsAA = !result.passes[IndexOf(ReadableLevel::AA)];
        html += std::string(failsAA ? "<tr class=\"fails\">" : "<tr>") + "<th scope=\"row\">" +
                std::string(CheckPairs[index].name) + "</th><td class=\"ratio\">" + RatioText(result.ratio) +
                "</td><td>" + Mark(result.passes[IndexOf(ReadableLevel::AA)], ReadableLevel::AA) +
                "</td><td>" + Mark(result.passes[IndexOf(ReadableLevel::AAA)], ReadableLevel::AAA) +
                "</td><td class=\"nearest\">" + Nearest(result) + "</td></tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

// Serves verbs as well as nouns: 1 gives "1 page" and "1 fails", 0 gives "0 pages" and 2 gives "2
// fail".
std::string Counted(std::size_t count, const char *singular, const char *plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

} // namespace

// The output is held by reference and has to outlive the report. The dark flag changes only a
// phrase in the introduction; it has no effect on the colours shown.
HtmlReport::HtmlReport(OutputFile &output, const std::string &reportPath, bool dark)
    : m_output(output)
    , m_dark(dark)
{
    std::error_code error;
    // Run from /home/u, "out/report.html" gives "/home/u/out". If the path cannot be made absolute
    // the folder stays empty, and PageHref then falls back to file: URLs.
    m_reportFolder = std::filesystem::absolute(reportPath, error).lexically_normal().parent_path().string();
}

void HtmlReport::AddPage(const PageCheck &check)
{
    // A copy, so the caller's object need not last beyond this call.
    m_pages.push_back(check);
}

void HtmlReport::Finish(const CheckSummary &summary)
{
    // Pages that could not be read are left out of the total: 3 passing, 2 failing and 1
    // unreadable give "2 of 5 pages fail AA". The counts are taken from the summary, not from
    // m_pages, so the caller must have added the same pages to both.
    const std::size_t read = summary.passing + summary.failing;
    m_output.Write(Head);
    // With no failures the second item has no class, so "0 fail" is not shown in the colour of a
    // failure; the unreadable item is left out altogether at zero.
    m_output.Write(
        "<title>Contrast: " + std::to_string(summary.failing) + " of " + Counted(read, "page", "pages") +
        " fail AA</title>\n</head>\n<body>\n<header>\n<h1>Contrast of " + Counted(read, "page", "pages") +
        "</h1>\n<ul class=\"tally\">\n<li class=\"pass\">✓ " + Counted(summary.passing, "passes", "pass") +
        " AA</li>\n<li class=\"" + (summary.failing ? "fail" : "") + "\">✗ " +
        Counted(summary.failing, "fails", "fail") + " AA</li>\n" +
        (summary.unreadable
             ? "<li class=\"warn\">! " + std::to_string(summary.unreadable) + " could not be read</li>\n"
             : "") +
        "</ul>\n<p class=\"about\">Read as Chromium shows each page" +
        (m_dark ? " to a desktop that prefers a dark colour scheme" : "") +
        ". Body text and links need 4.5:1 on the background for AA and 7:1 for AAA; a link needs "
        "3:1 against the body text at either level, to be told apart by its colour. A colour the "
        "page does not set is the one Chromium shows, marked <i>not set</i>.</p>\n</header>\n<main>\n");
    for (const PageCheck &check : m_pages) {
        // The file name is encoded in two ways: by bytes for the link and as HTML for the text,
        // where "&" or "<" would otherwise be read as markup.
        const std::string name = "<a href=\"" + HtmlText(PageHref(check.file, m_reportFolder)) + "\">" +
                                 HtmlText(check.file) + "</a>";
        // Has to come before anything that reads the verdicts or colours, since a check that
        // carries an error has no results to show.
        if (!check.error.empty()) {
            m_output.Write(
                "<article class=\"unreadable\">\n<h2>" + name +
                " <span class=\"verdict warn\">! Could not be read</span></h2>\n<p class=\"error\">" +
                HtmlText(check.error) + "</p>\n</article>\n");
            continue;
        }
        const bool fails = !check.Passes(ReadableLevel::AA);
        // The div makes the specimen and swatches one grid cell, so that in windows of 900px and
        // up the table takes the second column beside them.
        m_output.Write(std::string(fails ? "<article class=\"fails\">\n" : "<article>\n") + "<h2>" + name +
                       " " + PageVerdict(check) + "</h2>\n<div>\n" + Specimen(check) + Swatches(check) +
                       "</div>\n" + Pairs(check) + "</article>\n");
    }
    // A failed write does not show here; the OutputFile keeps it until Close is called.
    m_output.Write("</main>\n</body>\n</html>\n");
}
