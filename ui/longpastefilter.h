#pragma once

#include <QObject>

class QLineEdit;

// A long paste into a component box goes in short, with the same effect on entering
// (ShortComponentText): typing keys, a middle click and text dropped on the box alike.
// Installed on each box; what is short enough is left to the box itself.
class LongPasteFilter : public QObject {
public:
    using QObject::QObject;

    // Inserts the text as the box would when the result would be long: the result goes in
    // short instead. Returns false, doing nothing, when the box's own paste can take it.
    static bool PasteIfLong(QLineEdit *box, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
