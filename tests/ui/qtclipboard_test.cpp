#include "qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// What each sequence of calls leaves on the system clipboard, and how often the clipboard
// changes hands for it: a copy is a clear followed by the new text.
class QtClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("older")); }
    void callsLeave_data();
    void callsLeave();
};

void QtClipboardTest::callsLeave_data()
{
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");
    QTest::newRow("a copy: clear, then put") << QStringList{"clear", "put tag"} << "tag" << 1;
    QTest::newRow("put alone") << QStringList{"put tag"} << "tag" << 1;
    QTest::newRow("clear alone") << QStringList{"clear"} << "" << 1;
    QTest::newRow("two copies in a row") << QStringList{"clear", "put one", "clear", "put two"} << "two" << 2;
    QTest::newRow("clear twice, then put") << QStringList{"clear", "clear", "put tag"} << "tag" << 1;
}

void QtClipboardTest::callsLeave()
{
    QFETCH(QStringList, calls);
    QFETCH(QString, text);
    QFETCH(int, changes);
    QtClipboard clipboard;
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    for (const QString &call : calls) {
        if (call == QLatin1String("clear"))
            clipboard.ClearClipboard();
        else
            clipboard.PutClipboardText(call.mid(4).toStdString());
    }
    // A clear that nothing followed takes effect in the event loop.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), text);
    QTest::qWait(20);
    QCOMPARE(changed.count(), changes);
}

QTEST_MAIN(QtClipboardTest)
#include "qtclipboard_test.moc"
