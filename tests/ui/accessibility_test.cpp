// Walks the window as assistive technology does, through QAccessible.
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QSet>
#include <QTimer>

#include <memory>

namespace {

void Collect(QAccessibleInterface *node, QList<QAccessibleInterface *> &all)
{
    all << node;
    for (int index = 0; index < node->childCount(); ++index)
        if (QAccessibleInterface *child = node->child(index))
            Collect(child, all);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void focusableControlsAndValuesHaveUniqueNamesAndDescriptions();
    void aListsEditFieldIsNamedAfterTheList();
    void aCodeLabelGivesItsCodeAndNamesItsMenu_data();
    void aCodeLabelGivesItsCodeAndNamesItsMenu();
};

void AccessibilityTest::focusableControlsAndValuesHaveUniqueNamesAndDescriptions()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QList<QAccessibleInterface *> all;
    Collect(QAccessible::queryAccessibleInterface(&window), all);

    QSet<QString> names;
    int checked = 0;
    for (QAccessibleInterface *node : all) {
        auto *widget = qobject_cast<QWidget *>(node->object());
        // Qt's own parts of a control (a list's edit field) speak for the control.
        if (!widget || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_") ||
            widget == &window)
            continue;
        // A control that What's This mode offers help for shows a value or names one.
        QHelpEvent query(QEvent::QueryWhatsThis, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(widget, &query);
        const bool showsValue = query.isAccepted();
        if (!node->state().focusable && !showsValue)
            continue;
        const QString name = node->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
        QVERIFY2(!names.contains(name), qPrintable(name + " of " + widget->objectName()));
        names.insert(name);
        if (showsValue)
            QVERIFY2(!node->text(QAccessible::Description).isEmpty(), qPrintable(widget->objectName()));
        ++checked;
    }
    // 23 focusable controls, 5 code labels, 5 row captions, 5 frames and 10 samples.
    QCOMPARE(checked, 48);
    QVERIFY(names.contains("Text red component"));
    QVERIFY(names.contains("Link colour name"));
    QVERIFY(names.contains("Visited link sample"));
    QAccessibleInterface *list =
        QAccessible::queryAccessibleInterface(Find<QWidget>(&window, "NSLINKCOLORSCombo"));
    QCOMPARE(list->role(), QAccessible::ComboBox);
    QCOMPARE(list->text(QAccessible::Value), QStringLiteral("Default Colours"));
}

// A screen reader lands on the list's edit field when the user types into the list.
void AccessibilityTest::aListsEditFieldIsNamedAfterTheList()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const auto &[list, name] : {std::pair{"NSCOLORSCombo", "Background colour name"},
                                     std::pair{"NSVLINKCOLORSCombo", "Visited link colour name"}}) {
        QLineEdit *field = Find<QComboBox>(&window, list)->lineEdit();
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(field);
        QVERIFY(node->state().focusable);
        QCOMPARE(node->text(QAccessible::Name), QString::fromLatin1(name));
    }
}

void AccessibilityTest::aCodeLabelGivesItsCodeAndNamesItsMenu_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    // Hard to read on its partner, so that the menu offers both levels of Make readable.
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("code");
    QTest::newRow("text") << "lblTEXT1"
                          << "Text code"
                          << "#aaaaaa"
                          << "AAAAAA";
    QTest::newRow("visited link") << "lblVLINK1"
                                  << "Visited link code"
                                  << "rgb(204, 187, 170)"
                                  << "CCBBAA";
}

// The code is what the label is for: a screen reader gives it beside the name, and the
// description names each item of the menu it tells of.
void AccessibilityTest::aCodeLabelGivesItsCodeAndNamesItsMenu()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, colour);
    QFETCH(QString, code);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *codeLabel = Find<QLabel>(&window, qPrintable(label));
    QGuiApplication::clipboard()->setText(colour);
    ChooseFromContextMenu(codeLabel, QStringLiteral("Paste colour"));

    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(codeLabel);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->text(QAccessible::Value), code);
    const QString description = node->text(QAccessible::Description);
    QStringList items;
    for (const QString &text : ChooseFromContextMenu(codeLabel, QString()).texts)
        items << QString(text).remove(QLatin1Char('&'));
    QCOMPARE(items.filter(QStringLiteral("Make readable")).size(), 2);
    for (const QString &item : items)
        QVERIFY2(description.contains(item.section(QLatin1Char(':'), 0, 0)),
                 qPrintable(item + " is not in: " + description));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
