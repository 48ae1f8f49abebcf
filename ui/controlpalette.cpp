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
// system's colour does not read against a fixed one, black or white takes its place.
void ApplyControlColours(QWidget *control, const ControlEntry &entry)
{
    const QPalette system = QApplication::palette(control);
    QPalette palette = control->palette();
    const auto [fieldRole, textRole] = FieldAndText(entry.kind);
    if (entry.kind == ControlKind::Frame) {
        if (IsFixed(entry.fore))
            palette.setColor(textRole, DistinctOn(FixedColour(entry.fore), system.color(QPalette::Window)));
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
