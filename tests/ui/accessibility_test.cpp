// Walks the window as assistive technology does, through QAccessible.
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QSet>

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
        // Captions, codes, samples and frames show what a sighted user reads.
        const bool showsValue =
            qobject_cast<QLabel *>(widget) || qobject_cast<QGroupBox *>(widget) || node->state().focusable;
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

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
