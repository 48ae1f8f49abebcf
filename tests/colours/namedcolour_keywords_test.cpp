// Checks every named entry against Qt's table of SVG colour keywords, which CSS 3 adopted.
#include "namedcolourtable.h"

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Turns a list text into the keyword Qt knows: "Aqua *" is lowered to "aqua *" and then loses its
// two-character mark.
QString KeywordOf(std::string_view displayText)
{
    QString keyword = QString::fromLatin1(displayText.data(), qsizetype(displayText.size())).toLower();
    if (keyword.endsWith(QLatin1String(" *")))
        keyword.chop(2);
    // This entry and the next are spelled differently in the table than in Qt, so they are mapped
    // by hand.
    if (keyword == QLatin1String("springreen"))
        return QStringLiteral("springgreen");
    if (keyword == QLatin1String("steelbue"))
        return QStringLiteral("steelblue");
    return keyword;
}

} // namespace

TEST(NamedColourKeywords, EveryEntryHasItsKeywordsComponents)
{
    // Starts at 1 because entry 0 stands for the defaults and has no keyword.
    for (int index = 1; index < NamedColourCount; ++index) {
        const NamedColour &entry = NamedColourTable[static_cast<std::size_t>(index)];
        const QString keyword = KeywordOf(entry.displayText);
        const QColor expected = QColor::fromString(keyword);
        // Stops at an unknown keyword, since an invalid colour has no components worth comparing.
        ASSERT_TRUE(expected.isValid()) << keyword.toStdString();
        EXPECT_EQ((std::tuple{int(entry.red), int(entry.green), int(entry.blue)}),
                  (std::tuple{expected.red(), expected.green(), expected.blue()}))
            << index << ' ' << keyword.toStdString();
    }
}
