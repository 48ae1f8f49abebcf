#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Qt names an editable combo box after its current text on Linux, which would make the
// five name lists "Default Colours" to a screen reader. This factory gives them their
// own accessible names, with the text as their value.
QAccessibleInterface *NameListAccessibleFactory(const QString &className, QObject *object);
