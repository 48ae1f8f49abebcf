/*
 * Filters drag and drop events for the window and its controls and hands what was dropped to the
 * form. Data with URLs goes to Take wherever it lands; plain text is a colour on a code label and
 * page text on the window itself. On other widgets plain text stays with the widget, and a
 * component box without the focus then has its value entered by a queued call.
 */
#include "pagedrop.h"

#include "mainform.h"
#include "undokeys.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

PageDrop::PageDrop(QObject *parent, MainForm &form, const std::array<WindowMenus::Row, 5> &rows)
    : QObject(parent)
    , m_form(form)
    , m_rows(rows)
{}

void PageDrop::Take(const QMimeData *mime)
{
    // URLs win over text, as one drag can carry both. Only the first is read: with three files
    // dropped the form gets the first and the count 3.
    if (mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        const QUrl url = urls.constFirst();
        if (!url.isLocalFile())
            return m_form.DropUnreadable(url.toDisplayString().toStdString(), "not a local file");
        const QString path = url.toLocalFile();
        m_form.DropFile(QFile::encodeName(path).toStdString(), QFileInfo(path).fileName().toStdString(),
                        static_cast<int>(urls.size()));
        return;
    }
    m_form.DropText(mime->text().toStdString());
}

bool PageDrop::eventFilter(QObject *watched, QEvent *event)
{
    const bool onWindow = watched == parent();
    std::optional<Attribute> codeOf;
    for (Attribute attribute : AllAttributes)
        if (watched == m_rows[IndexOf(attribute)].codeLabel)
            codeOf = attribute;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events derive from QDropEvent, so one cast serves both.
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData()->hasUrls() || ((onWindow || codeOf) && drag->mimeData()->hasText())) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (codeOf && !drop->mimeData()->hasUrls()) {
            drop->acceptProposedAction();
            m_form.DropColour(*codeOf, drop->mimeData()->text().toStdString());
            return true;
        }
        if (drop->mimeData()->hasUrls() || onWindow) {
            drop->acceptProposedAction();
            Take(drop->mimeData());
            return true;
        }
        // Returning false below lets the box insert the text itself.
        enterAfterDrop(watched);
        break;
    }
    default:
        break;
    }
    return false;
}

// Once the box has taken the dropped text; a box being typed in is entered when left.
void PageDrop::enterAfterDrop(QObject *watched)
{
    for (Attribute attribute : AllAttributes)
        for (Component component : AllComponents)
            if (QLineEdit *box = m_rows[IndexOf(attribute)].boxes[IndexOf(component)];
                watched == box && !box->hasFocus())
                QMetaObject::invokeMethod(
                    this,
                    [this, box, attribute, component] {
                        // Checked again, since focus can arrive between the drop and this queued
                        // call.
                        if (box->hasFocus())
                            return;
                        UndoKeys::EnteredField(box);
                        m_form.LeaveComponentBox(attribute, component);
                    },
                    Qt::QueuedConnection);
}
