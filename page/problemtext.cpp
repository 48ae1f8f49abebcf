#include "problemtext.h"

#include "files/pagefile.h"
#include "syntax/pagetext.h"
#include "syntax/utf8.h"

#include <string_view>

namespace {

// At most 40 characters in quotes, fit for one line of a window.
std::string Quoted(std::string_view value)
{
    return "\"" + OneLineText(value, 40) + "\"";
}

} // namespace

std::string ProblemText(const PageProblem &problem)
{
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
        return "style sheet " + subject + " not read: text without a folder links to no files";
    case ProblemKind::LinkedNotLocal:
        return "style sheet " + subject + " not read: not a local file";
    case ProblemKind::LinkedNowhereAbove:
        return "style sheet " + subject + " not read: not in the page's folder or any folder above it";
    case ProblemKind::LinkedNotRead:
        return "style sheet " + subject + " not read: " + problem.detail;
    case ProblemKind::LinkedBeyondLimit:
        return "style sheet " + subject + " not read: with the page it is " + std::string(TooLargeText);
    }
    return subject;
}

std::string OneLineText(std::string_view value, std::size_t longest)
{
    std::string text;
    std::size_t count = 0;
    for (std::size_t position = 0; position < value.size(); ++count) {
        if (count == longest) {
            text += "…";
            break;
        }
        const DecodedCodePoint decoded = DecodeUtf8(value, position);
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
