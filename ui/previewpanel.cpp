#include "previewpanel.h"

#include "contrastnote.h"
#include "formlayout.h"
#include "twips.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int LineWidth = 4;
constexpr double LargestPointSize = 12;
// The least room a sample leaves after its text, so that the next word stands apart.
constexpr qreal SampleGap = 2;
// How far a width scaled from another size may stray from the width measured at its own:
// each glyph's advance is rounded to a 64th of a pixel. Closer calls are measured.
constexpr qreal ScalingTolerance = 0.5;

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

// Times New Roman where it is installed, else its metric twin, the face fontconfig gives
// for it on most systems: named directly, it is found without fontconfig's substitution
// rules, 2.5 M instructions at start-up. Elsewhere fontconfig chooses.
QString SampleFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")})
        if (installed.contains(family))
            return family;
    return QStringLiteral("Times New Roman");
}

// The largest pixel size, up to that of 12 points, at which every sample shows its whole
// text with room to spare, in whatever serif face the system gives for Times New Roman.
QFont FittingSampleFont(const QList<PreviewPanel::Sample> &samples)
{
    // Laid out with the face's own unhinted widths, as a browser lays it out: then a text's
    // width grows in step with the pixel size, and one measurement at the largest size
    // tells it at every smaller one without loading the face again at each.
    QFont face(SampleFamily());
    face.setHintingPreference(QFont::PreferVerticalHinting);
    face.setPointSizeF(LargestPointSize);
    // Points become pixels at the samples' own resolution, which the desktop may set
    // apart from the screen's.
    const QFont largest(face, samples.first().label);
    const auto atPixelSize = [&largest](int pixels) {
        QFont font = largest;
        font.setPixelSize(pixels);
        return font;
    };
    const QFontMetricsF metrics(largest);
    const int largestPixels = QFontInfo(largest).pixelSize();
    QList<qreal> widths;
    for (const PreviewPanel::Sample &sample : samples)
        widths.append(metrics.horizontalAdvance(sample.label->text()));

    const auto fitsAt = [&](int pixels) {
        qreal leastRoom = std::numeric_limits<qreal>::max();
        for (qsizetype index = 0; index < samples.size(); ++index)
            leastRoom = std::min(leastRoom, samples[index].label->width() - SampleGap -
                                                widths[index] * pixels / largestPixels);
        if (pixels == largestPixels || std::abs(leastRoom) >= ScalingTolerance)
            return leastRoom >= 0;
        const QFontMetricsF measured(atPixelSize(pixels));
        return std::all_of(samples.begin(), samples.end(), [&](const PreviewPanel::Sample &sample) {
            return measured.horizontalAdvance(sample.label->text()) + SampleGap <= sample.label->width();
        });
    };
    int pixels = largestPixels;
    while (pixels > 1 && !fitsAt(pixels))
        --pixels;
    return pixels == largestPixels ? largest : atPixelSize(pixels);
}

// The frame's lines are painted over the samples: a sample that starts under the top line
// shows its text from below it, or the tops of its letters would be hidden.
void KeepTextBelowTheFrameLines(QLabel *label)
{
    const QRect place = label->geometry();
    int top = 0;
    for (const PreviewLine &line : PreviewLines) {
        const int y = Px(line.y1);
        const bool across = line.y1 == line.y2 && std::min(Px(line.x1), Px(line.x2)) < place.right() &&
                            std::max(Px(line.x1), Px(line.x2)) > place.left();
        if (across && y + LineWidth / 2 > place.top() && y < place.center().y())
            top = std::max(top, y + LineWidth / 2 - place.top());
    }
    label->setContentsMargins(0, top, 0, 0);
}

} // namespace

PreviewPanel::PreviewPanel(QWidget *client, const QList<Sample> &samples)
{
    const QFont font = FittingSampleFont(samples);
    for (const Sample &sample : samples) {
        KeepTextBelowTheFrameLines(sample.label);
        QFont underlined = font;
        underlined.setUnderline(sample.label->font().underline());
        sample.label->setFont(underlined);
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
        // As rich text the tip wraps to a readable width instead of one line across the
        // other samples.
        const QString tip = QStringLiteral("<p>") + note.toHtmlEscaped() + QStringLiteral("</p>");
        for (QLabel *label : m_textsOf[IndexOf(attribute)]) {
            label->setToolTip(tip);
            label->setAccessibleDescription(note + QLatin1Char(' ') + m_helpTexts.value(label));
        }
    }
}
