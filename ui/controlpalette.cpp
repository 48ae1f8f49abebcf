#include "controlpalette.h"

#include "readablecolours.h"

#include <QApplication>
#include <QWidget>

#include <utility>

namespace {

QColor FixedColour(const ControlColour &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

bool IsFixed(const ControlColour &colour)
{
    return colour.role == ControlColour::Role::Fixed;
}

// The roles of a control's field and of the text on it.
std::pair<QPalette::ColorRole, QPalette::ColorRole> FieldAndText(ControlKind kind)
{
    switch (kind) {
    case ControlKind::ComponentBox:
    case ControlKind::NameList:
        return {QPalette::Base, QPalette::Text};
    default:
        return {QPalette::Window, QPalette::WindowText};
    }
}

} // namespace

// Frame captions keep their hue and only need to stand out from the window; where the
// system's colour does not read against a fixed one, black or white takes its place. On a
// dark desktop the layout's white boxes would stand out as lamps beside the three that
// follow the window: there every box and list takes the desktop's field and text, and the
// captions read as text does.
void ApplyControlColours(QWidget *control, const ControlEntry &entry)
{
    const QPalette system = QApplication::palette(control);
    QPalette palette = control->palette();
    const auto [fieldRole, textRole] = FieldAndText(entry.kind);
    const bool darkDesktop = system.color(QPalette::Window).lightness() < 128;
    if (entry.kind == ControlKind::Frame) {
        if (IsFixed(entry.fore))
            palette.setColor(textRole, DistinctOn(FixedColour(entry.fore), system.color(QPalette::Window),
                                                  darkDesktop ? TextContrast : CaptionContrast));
    } else if ((entry.kind == ControlKind::ComponentBox || entry.kind == ControlKind::NameList) &&
               darkDesktop) {
        palette.setColor(fieldRole, system.color(fieldRole));
        palette.setColor(textRole, system.color(textRole));
    } else if (IsFixed(entry.back) && IsFixed(entry.fore)) {
        palette.setColor(fieldRole, FixedColour(entry.back));
        palette.setColor(textRole, FixedColour(entry.fore));
    } else if (IsFixed(entry.back)) {
        palette.setColor(fieldRole, FixedColour(entry.back));
        palette.setColor(textRole, ReadableAgainst(FixedColour(entry.back), system.color(textRole)));
    } else if (IsFixed(entry.fore)) {
        palette.setColor(textRole, FixedColour(entry.fore));
        palette.setColor(fieldRole, ReadableAgainst(FixedColour(entry.fore), system.color(fieldRole)));
    }
    control->setPalette(palette);
}
