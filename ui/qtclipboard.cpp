/*
 * Puts each clear off to a zero timer, with one flag deciding whether it still happens.
 */
#include "qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QTimer>

#include <utility>

void QtClipboard::ClearClipboard()
{
    if (std::exchange(m_clearPending, true))
        return;
    QTimer::singleShot(0, &m_context, [this] {
        if (std::exchange(m_clearPending, false))
            QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    });
}

void QtClipboard::PutClipboardText(const std::string &text)
{
    // The timer still fires, finds the flag down and leaves the new text alone.
    m_clearPending = false;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}
