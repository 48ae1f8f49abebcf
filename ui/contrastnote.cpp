/*
 * Builds one or two sentences on a sample's contrast. The ratio against the background is always
 * given with its verdict; a second sentence on telling a link from body text follows only if a
 * body colour is passed.
 */
#include "contrastnote.h"

#include "contrast.h"

#include <QCoreApplication>

namespace {

QString Ratio(double ratio)
{
    return QString::fromStdString(RatioText(ratio));
}

QString Verdict(double ratio)
{
    // The verdict is taken from the full ratio, not from the text shown.
    switch (VerdictForNormalText(ratio)) {
    case ContrastVerdict::AAA:
        return QCoreApplication::translate("ContrastNote", "passes AA and AAA");
    case ContrastVerdict::AA:
        return QCoreApplication::translate("ContrastNote", "passes AA, fails AAA");
    case ContrastVerdict::Fails:
        break;
    }
    // Failing breaks out to here, so the function returns a text on every path while the switch
    // needs no default.
    return QCoreApplication::translate("ContrastNote", "fails AA and AAA");
}

} // namespace

QString ContrastNote(const QString &sample, std::int32_t colour, std::int32_t background,
                     std::optional<std::int32_t> bodyText)
{
    const double onBackground = ContrastRatio(colour, background);
    QString note = QCoreApplication::translate("ContrastNote", "%1 on the background: %2, %3.")
                       .arg(sample, Ratio(onBackground), Verdict(onBackground));
    if (!bodyText)
        return note;
    const double againstText = ContrastRatio(colour, *bodyText);
    note += QLatin1Char(' ');
    // A ratio exactly at the minimum counts as enough.
    note += againstText >= LinkToTextMinimum
                ? QCoreApplication::translate("ContrastNote",
                                              "Against the body text: %1, enough to tell the link apart by "
                                              "colour alone (3:1); it is underlined as well.")
                : QCoreApplication::translate("ContrastNote",
                                              "Against the body text: %1, under the 3:1 that tells a link "
                                              "apart by colour alone; the underline still tells it apart.");
    return note.arg(Ratio(againstText));
}
