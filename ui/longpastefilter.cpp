/*
 * Catches text about to enter a line edit by paste key, middle click or drop; where the result
 * would be too long, it puts in a shortened one itself and swallows the event. Otherwise the event
 * goes on to the box.
 */
#include "longpastefilter.h"

#include "textconversions.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

bool LongPasteFilter::PasteIfLong(QLineEdit *box, const QString &text)
{
    const QString current = box->text();
    // A selection is replaced; without one, start and end meet at the cursor.
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int end = box->hasSelectedText() ? box->selectionEnd() : start;
    // Measures the result, not the paste: 5 characters with 2 selected and 10 pasted make 13.
    if (static_cast<std::size_t>(current.size() - (end - start) + text.size()) <= LongestComponentText)
        return false;
    const QString result = current.left(start) + text + current.mid(end);
    box->setText(QString::fromStdString(ShortComponentText(result.toStdString())));
    return true;
}

bool LongPasteFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return PasteIfLong(box, QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection())
            return PasteIfLong(box, QGuiApplication::clipboard()->text(QClipboard::Selection));
        break;
    case QEvent::Drop:
        if (auto *drop = static_cast<QDropEvent *>(event);
            !drop->mimeData()->hasUrls() && PasteIfLong(box, drop->mimeData()->text())) {
            // The box never sees this drop, so it is accepted here.
            drop->acceptProposedAction();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
