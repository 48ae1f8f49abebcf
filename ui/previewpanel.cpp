#include "previewpanel.h"

#include "contrastnote.h"
#include "formlayout.h"
#include "twips.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int LineWidth = 4;

// The four frame lines, painted above the labels and blind to the mouse.
class FrameLines : public QWidget {
public:
    explicit FrameLines(QWidget *client)
        : QWidget(client)
    {
        setObjectName(QStringLiteral("previewFrameLines"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        QRect bounds;
        for (const PreviewLine &line : PreviewLines)
            bounds |= QRect(QPoint(Px(line.x1), Px(line.y1)), QPoint(Px(line.x2), Px(line.y2))).normalized();
        const int half = LineWidth / 2;
        setGeometry(bounds.adjusted(-half, -half, half + 1, half + 1));
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(128, 128, 128), LineWidth, Qt::SolidLine, Qt::SquareCap));
        for (const PreviewLine &line : PreviewLines)
            painter.drawLine(QPoint(Px(line.x1), Px(line.y1)) - pos(),
                             QPoint(Px(line.x2), Px(line.y2)) - pos());
    }
};

QColor ColourOf(std::int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

PreviewPanel::PreviewPanel(QWidget *client, const QList<Sample> &samples)
{
    for (const Sample &sample : samples) {
        m_textsOf[IndexOf(sample.textColour)].append(sample.label);
        m_samples.append(sample.label);
        m_helpTexts.insert(sample.label, sample.label->accessibleDescription());
    }
    new FrameLines(client);
}

void PreviewPanel::ShowColour(Attribute attribute, std::int32_t colourValue)
{
    const QColor colour = ColourOf(colourValue);
    const bool background = attribute == Attribute::BGCOLOR;
    const QPalette::ColorRole role = background ? QPalette::Window : QPalette::WindowText;
    for (QLabel *label : background ? m_samples : m_textsOf[IndexOf(attribute)]) {
        QPalette palette = label->palette();
        palette.setColor(role, colour);
        label->setPalette(palette);
    }
    m_colours[IndexOf(attribute)] = colourValue;
    describeContrast(attribute);
}

// The background and the body text bear on every note; a link colour only on its own.
void PreviewPanel::describeContrast(Attribute changed)
{
    static constexpr const char *SampleNames[] = {nullptr, "Body text", "Link Text", "Active Link",
                                                  "Visited Link"};
    const bool all = changed == Attribute::BGCOLOR || changed == Attribute::TEXT;
    const std::int32_t background = m_colours[IndexOf(Attribute::BGCOLOR)];
    const std::int32_t bodyText = m_colours[IndexOf(Attribute::TEXT)];
    for (Attribute attribute : {Attribute::TEXT, Attribute::LINK, Attribute::ALINK, Attribute::VLINK}) {
        if (!all && attribute != changed)
            continue;
        const std::int32_t colour = m_colours[IndexOf(attribute)];
        const QString sample = QString::fromLatin1(SampleNames[IndexOf(attribute)]);
        const QString note = attribute == Attribute::TEXT
                                 ? ContrastNote(sample, colour, background)
                                 : ContrastNote(sample, colour, background, bodyText);
        for (QLabel *label : m_textsOf[IndexOf(attribute)]) {
            label->setToolTip(note);
            label->setAccessibleDescription(note + QLatin1Char(' ') + m_helpTexts.value(label));
        }
    }
}
