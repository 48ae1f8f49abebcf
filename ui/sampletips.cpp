/*
 * Catches the tool tip event of each watched label and shows the label's own tip with the offers
 * for both levels added, computed at that moment from the form's current state.
 */
#include "sampletips.h"

#include "readableoffer.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

SampleTips::SampleTips(QObject *parent, const MainForm &form)
    : QObject(parent)
    , m_form(form)
{}

void SampleTips::Watch(QLabel *sample, Attribute row)
{
    m_rows.insert(sample, row);
    sample->installEventFilter(this);
}

bool SampleTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !m_rows.contains(watched))
        return false;
    // Only Watch fills m_rows, and with labels alone, so the cast holds.
    auto *sample = static_cast<QLabel *>(watched);
    // Added to a copy: the label keeps its plain tip, and offers do not pile up from one showing
    // to the next.
    QString tip = sample->toolTip();
    bool offered = false;
    for (ReadableLevel level : {ReadableLevel::AA, ReadableLevel::AAA}) {
        const std::optional<ReadableOffer> offer = OfferReadable(m_form, m_rows.value(watched), level);
        if (!offer)
            continue;
        offered = true;
        tip += QStringLiteral("<p>");
        if (offer->colour)
            tip +=
                QStringLiteral("<span style=\"background-color: %1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;")
                    .arg(offer->colour->name());
        tip += offer->text.toHtmlEscaped() + QStringLiteral("</p>");
    }
    if (offered)
        tip +=
            QStringLiteral("<p>Right-click the row's code, or press Shift+F10 in its boxes, to take it.</p>");
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, sample);
    // Passed on, the event would make the label show its own tip instead.
    return true;
}
