/*
 * Turns a problem's kind, subject and detail into one English phrase. The subject is prepared in
 * two ways before the kind is looked at: as a value, cut at its end, and as an address, cut in its
 * middle. Both ways go through OneLineText, which cleans the text one decoded character at a time,
 * so lengths here count characters and not bytes.
 */
#include "problemtext.h"

#include "files/pagefile.h"
#include "syntax/pagetext.h"
#include "syntax/utf8.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t LongestQuoted = 40;

// At most 40 characters in quotes, fit for one line of a window.
std::string Quoted(std::string_view value)
{
    return "\"" + OneLineText(value, LongestQuoted) + "\"";
}

// Where an address may be cut without cutting a word: after one of these.
bool IsAddressSeparator(char c)
{
    return std::string_view("/.?&=:@-_#;+").find(c) != std::string_view::npos;
}

// An address in quotes, a long one shortened in the middle, where its words meet, so that
// its file's name stays whole: "https://cdn.jsdelivr…/bootstrap.min.css".
std::string QuotedAddress(std::string_view address)
{
    // Cleaned without a limit first, as the end of the address must survive for the tail.
    const std::string text = OneLineText(address);
    std::vector<std::size_t> starts; // of each character
    for (std::size_t position = 0; position < text.size(); position += DecodeUtf8(text, position).length)
        starts.push_back(position);
    if (starts.size() <= LongestQuoted)
        return "\"" + text + "\"";
    // The number of characters from the last '/' to the end, the slash included. Without a slash,
    // rfind's npos is brought down to the text's size and the count is 0.
    const auto fromSlash =
        static_cast<std::size_t>(starts.end() - std::lower_bound(starts.begin(), starts.end(),
                                                                 std::min(text.rfind('/'), text.size())));
    // A file name of up to 24 characters, slash included, is kept whole. A longer one, or none,
    // starts from a tail of 12. Head, ellipsis and tail make 40 characters together: in the
    // example above the tail "/bootstrap.min.css" has 18, which leaves 21 for the head.
    std::size_t tail = fromSlash > 0 && fromSlash <= 24 ? fromSlash : 12;
    std::size_t head = LongestQuoted - 1 - tail;
    // Moves the cut back until the head ends in a separator, but keeps at least 12 characters. In
    // the example the 21st character is already the '.' after "jsdelivr", so nothing moves.
    while (head > 12 && !IsAddressSeparator(text[starts[head - 1]]))
        --head;
    // What the head gave up goes to the tail, which may now begin before the slash, in the middle
    // of a word.
    tail = LongestQuoted - 1 - head;
    std::size_t from = starts.size() - tail; // the tail's first character
    // Moves the tail's start forward to the next word or slash, but leaves at least 6 characters.
    // The result may be shorter than 40 characters, never longer.
    while (from + 6 < starts.size() && !IsAddressSeparator(text[starts[from - 1]]) &&
           text[starts[from]] != '/')
        ++from;
    // A dot or dash before the ellipsis would read as part of it.
    std::size_t headEnd = starts[head];
    while (headEnd > 0 && (text[headEnd - 1] == '.' || text[headEnd - 1] == '-'))
        --headEnd;
    return "\"" + text.substr(0, headEnd) + "…" + text.substr(starts[from]) + "\"";
}

} // namespace

std::string ProblemText(const PageProblem &problem)
{
    const std::string address = QuotedAddress(problem.subject);
    const std::string subject = Quoted(problem.subject);
    switch (problem.kind) {
    case ProblemKind::TooLarge:
        return std::string(TooLargeText);
    case ProblemKind::Empty:
        return "empty";
    case ProblemKind::Transparent:
        return "transparent";
    case ProblemKind::Unreadable:
        return "cannot read " + subject;
    case ProblemKind::UndefinedVariable:
        return "cannot read " + subject + ", a variable in it is undefined, circular or too long";
    case ProblemKind::UnreadableInherited:
        return "inherited, as " + subject + " cannot be read";
    case ProblemKind::BlendedOverWhite:
        return "blended over white, as it is translucent";
    case ProblemKind::BlendedOverDarkCanvas:
        return "blended over the dark canvas, as it is translucent";
    case ProblemKind::BlendedOverRoot:
        return "blended over html's background, as it is translucent";
    case ProblemKind::BlendedOverBackground:
        return "blended over the background, as it is translucent";
    case ProblemKind::BackgroundGradient:
        return "is the average of the colours of the background's gradient";
    case ProblemKind::UnderBackgroundImage:
        return "is the colour under the background's image";
    case ProblemKind::BackgroundIsImage:
        return "the background is an image";
    case ProblemKind::LinkedWithoutFolder:
        return "style sheet " + address + " not read: text without a folder links to no files";
    case ProblemKind::LinkedNotLocal:
        return "style sheet " + address + " not read: not a local file";
    case ProblemKind::LinkedNowhereAbove:
        return "style sheet " + address + " not read: not in the page's folder or any folder above it";
    case ProblemKind::LinkedNotRead:
        return "style sheet " + address + " not read: " + problem.detail;
    case ProblemKind::LinkedBeyondLimit:
        return "style sheet " + address + " not read: with the page it is " + std::string(TooLargeText);
    }
    // Each kind above returns, so only a value outside the enumerators gets here.
    return subject;
}

std::string OneLineText(std::string_view value, std::size_t longest)
{
    std::string text;
    std::size_t count = 0;
    for (std::size_t position = 0; position < value.size(); ++count) {
        // Checked only while text remains, so a value of exactly the longest length gets no
        // ellipsis; one character more gives that many characters and the ellipsis after them.
        if (count == longest) {
            text += "…";
            break;
        }
        const DecodedCodePoint decoded = DecodeUtf8(value, position);
        // Each of these becomes its own space, so a carriage return with a line feed gives two.
        // This test must come before the one for control characters, which would turn them into
        // '?'.
        if (decoded.codePoint == '\t' || decoded.codePoint == '\n' || decoded.codePoint == '\r' ||
            decoded.codePoint == '\f')
            text += ' ';
        else if (decoded.codePoint == U'\uFFFD' || decoded.codePoint < 0x20 || decoded.codePoint == 0x7F)
            text += '?';
        else
            text += value.substr(position, decoded.length);
        position += decoded.length;
    }
    return text;
}
