/*
 * Streams the array piece by piece, with m_first carrying the state between calls. AddPage writes
 * the opening bracket before the first object and a comma before each later one; Finish writes the
 * closing bracket. The text is valid JSON only after Finish has run, exactly once and last.
 */
#include "jsonreport.h"

#include "contrast.h"
#include "outputfile.h"
#include "reporttext.h"

#include <array>

namespace {

std::string Boolean(bool value)
{
    return value ? "true" : "false";
}

std::string Colour(const std::optional<Rgb> &colour)
{
    return colour ? "\"" + HexCode(*colour) + "\"" : "null";
}

std::string PairObject(const CheckPair &pair, const PageCheck::Pair &result)
{
    const std::size_t aa = IndexOf(ReadableLevel::AA), aaa = IndexOf(ReadableLevel::AAA);
    // The name needs no JsonString, as those in CheckPairs hold no quote or backslash.
    return "{\"pair\": \"" + std::string(pair.name) + "\", \"ratio\": " + RatioNumberText(result.ratio) +
           ", \"AA\": " + Boolean(result.passes[aa]) + ", \"AAA\": " + Boolean(result.passes[aaa]) +
           ", \"suggestions\": {\"AA\": " + Colour(result.suggestions[aa]) +
           ", \"AAA\": " + Colour(result.suggestions[aaa]) + "}}";
}

} // namespace

JsonReport::JsonReport(OutputFile &output)
    : m_output(output)
{}

void JsonReport::AddPage(const PageCheck &check)
{
    std::string json = m_first ? "[\n  {" : ",\n  {";
    m_first = false;
    json += "\n    \"file\": " + JsonString(check.file) + ",\n    ";
    if (!check.error.empty()) {
        // No newline follows the object, so that the next comma or the closing bracket can come
        // right after it.
        m_output.Write(json + "\"error\": " + JsonString(check.error) + "\n  }");
        return;
    }
    json += "\"colours\": {";
    // BGCOLOR is the one written without a comma, so it must stay first in AllAttributes.
    for (Attribute attribute : AllAttributes)
        json += std::string(attribute == Attribute::BGCOLOR ? "" : ", ") + "\"" +
                std::string(AttributeName(attribute)) + "\": \"" +
                HexCode(check.colours[IndexOf(attribute)]) + "\"";
    json += "},\n    \"checks\": [";
    for (std::size_t index = 0; index < CheckPairs.size(); ++index)
        json += std::string(index == 0 ? "\n      " : ",\n      ") +
                PairObject(CheckPairs[index], check.pairs[index]);
    m_output.Write(json + "\n    ]\n  }");
}

void JsonReport::Finish(const CheckSummary &)
{
    // With no page added the bracket was never opened, so both are written here.
    m_output.Write(m_first ? "[]\n" : "\n]\n");
}
