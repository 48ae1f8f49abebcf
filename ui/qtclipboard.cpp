#include "qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

void QtClipboard::ClearClipboard()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void QtClipboard::PutClipboardText(const std::string &text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}
