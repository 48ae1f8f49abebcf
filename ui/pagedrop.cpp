#include "pagedrop.h"

#include "mainform.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

PageDrop::PageDrop(QObject *parent, MainForm &form)
    : QObject(parent)
    , m_form(form)
{}

void PageDrop::Take(const QMimeData *mime)
{
    if (mime->hasUrls()) {
        const QUrl url = mime->urls().constFirst();
        if (!url.isLocalFile())
            return m_form.DropUnreadable(url.toDisplayString().toStdString(), "not a local file");
        const QString path = url.toLocalFile();
        m_form.OpenFile(QFile::encodeName(path).toStdString(), QFileInfo(path).fileName().toStdString());
        return;
    }
    m_form.DropText(mime->text().toStdString());
}

bool PageDrop::eventFilter(QObject *watched, QEvent *event)
{
    const bool onWindow = watched == parent();
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData()->hasUrls() || (onWindow && drag->mimeData()->hasText())) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasUrls() || onWindow) {
            drop->acceptProposedAction();
            Take(drop->mimeData());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
