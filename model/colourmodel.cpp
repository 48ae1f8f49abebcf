/*
 * Turns the texts in the view's component boxes into hex pairs, a six-digit code and a colour
 * value per attribute. Edits and chosen colours pass through TakeComponentText, which settles one
 * pair, and then RefreshAttribute, which joins the pairs but reads the boxes again for the colour.
 * The box texts must therefore be in place before either runs. ResetDefaults writes the pairs
 * itself, and Restore puts back saved results without deriving them.
 */
#include "colourmodel.h"

#include "defaultcolours.h"
#include "textconversions.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

std::uint32_t PairValue(const std::string &pair)
{
    std::uint32_t value = 0;
    // from_chars leaves value untouched when it finds no digit, so a pair that is still empty
    // counts as 0.
    std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
    return value;
}

void PadToTwo(std::string &pair)
{
    if (pair.size() < 2)
        pair.insert(pair.begin(), '0');
}

} // namespace

ColourModel::ColourModel(ColourView &view)
    : m_view(view)
{}

void ColourModel::EnterComponent(Attribute attribute, Component component)
{
    // Clamping comes before taking, because TakeComponentText refuses signs and points: "255.5"
    // becomes 255 here, while "12.5" is left for it to refuse.
    if (IsDecimalAbove255(m_view.ReadComponentText(attribute, component)))
        m_view.ShowComponentText(attribute, component, "255");
    TakeComponentText(attribute, component);
    PadToTwo(state(attribute).hexPairs[IndexOf(component)]);
    RefreshAttribute(attribute);
}

void ColourModel::TakeComponentText(Attribute attribute, Component component)
{
    std::string &pair = state(attribute).hexPairs[IndexOf(component)];
    std::string text = m_view.ReadComponentText(attribute, component);
    if (!IsDigitText(text)) {
        // Anything but plain digits is refused: the box gets back the component it had.
        text = DecimalWriting(PairValue(pair));
        m_view.ShowComponentText(attribute, component, text);
    }
    pair = HexadecimalWriting(std::string_view(text));
}

void ColourModel::RefreshAttribute(Attribute attribute)
{
    ColourAttribute &current = state(attribute);
    for (std::string &pair : current.hexPairs)
        PadToTwo(pair);
    current.code = current.hexPairs[0] + current.hexPairs[1] + current.hexPairs[2];
    m_view.ShowCode(attribute, current.code);

    // Boxes not yet entered may hold any digits (read as up to 32767 each), which would
    // overflow 32 bits; the sum is made wide and kept in range.
    const std::int64_t red = ComponentValue(m_view.ReadComponentText(attribute, Component::Red));
    const std::int64_t green = ComponentValue(m_view.ReadComponentText(attribute, Component::Green));
    const std::int64_t blue = ComponentValue(m_view.ReadComponentText(attribute, Component::Blue));
    // Three boxes at 32767 sum to 2155839231, past the 32-bit limit of 2147483647, and so give
    // that limit.
    current.colour = static_cast<std::int32_t>(
        std::min<std::int64_t>(red + 256 * green + 65536 * blue, std::numeric_limits<std::int32_t>::max()));
    m_view.ShowColour(attribute, current.colour);
}

void ColourModel::SetComponentTexts(Attribute attribute, const std::array<std::string, 3> &texts)
{
    // All three boxes are filled before one is taken. Nothing is clamped on this path, so callers
    // must keep to 0 to 255: "300" would make the three-digit pair "12C".
    for (Component component : AllComponents)
        m_view.ShowComponentText(attribute, component, texts[IndexOf(component)]);
    for (Component component : AllComponents)
        TakeComponentText(attribute, component);
    RefreshAttribute(attribute);
}

void ColourModel::ResetDefaults()
{
    for (Attribute attribute : AllAttributes) {
        ColourAttribute &current = state(attribute);
        const DefaultColour &defaults = DefaultColourOf(attribute);
        for (Component component : AllComponents) {
            // HexadecimalWriting gives a bare "0" for zero, hence the padding: VLINK's 64, 0, 64
            // become "40", "00", "40" and the code "400040".
            std::string pair = HexadecimalWriting(defaults.componentTexts[IndexOf(component)]);
            PadToTwo(pair);
            current.hexPairs[IndexOf(component)] = pair;
        }
        current.code = current.hexPairs[0] + current.hexPairs[1] + current.hexPairs[2];
        m_view.ShowCode(attribute, current.code);
        for (Component component : AllComponents)
            m_view.ShowComponentText(attribute, component,
                                     std::string(defaults.componentTexts[IndexOf(component)]));
    }
    // Needs the boxes written above, since the colour is computed from their texts: VLINK gives 64
    // + 65536 * 64 = 4194368.
    for (Attribute attribute :
         {Attribute::ALINK, Attribute::BGCOLOR, Attribute::LINK, Attribute::TEXT, Attribute::VLINK})
        RefreshAttribute(attribute);
}

void ColourModel::Restore(Attribute attribute, const ColourAttribute &saved,
                          const std::array<std::string, 3> &texts)
{
    for (Component component : AllComponents)
        m_view.ShowComponentText(attribute, component, texts[IndexOf(component)]);
    // The saved state and the texts must come from the same moment; nothing here compares them.
    state(attribute) = saved;
    m_view.ShowCode(attribute, saved.code);
    m_view.ShowColour(attribute, saved.colour);
}

const std::string &ColourModel::HexCode(Attribute attribute) const
{
    return m_attributes[IndexOf(attribute)].code;
}

std::int32_t ColourModel::ColourValue(Attribute attribute) const
{
    return m_attributes[IndexOf(attribute)].colour;
}
