/*
 * Drives the main window for the UI tests as a user at the keyboard would. Keys go to whichever
 * widget has the focus, so a test moves the focus first and then presses or types. The focus is
 * read back as an object name, and a context menu is opened, recorded and answered within one
 * call.
 */
#include "uitesthelpers.h"

#include "mainwindow.h"

#include <QClipboard>
#include <QMenu>
#include <QTimer>

std::unique_ptr<MainWindow> OpenMainWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        window.reset();
    return window;
}

QString FocusName()
{
    QWidget *focus = QApplication::focusWidget();
    // A list's edit field stands for its list.
    if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void Type(const QString &text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void FocusByTab(const char *name)
{
    // Thirty steps bound the search; a name that Tab never reaches fails in the comparison below,
    // which reports where the focus stopped.
    for (int step = 0; step < 30 && FocusName() != QLatin1String(name); ++step)
        Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QString::fromLatin1(name));
}

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

ShownMenu ChooseFromContextMenu(QWidget *control, const QString &item, QContextMenuEvent::Reason reason)
{
    ShownMenu shown;
    // Queued before the event is sent, because a menu run by exec() keeps sendEvent() from
    // returning; the lambda then runs in the menu's own event loop.
    QTimer::singleShot(0, control, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            shown.texts << action->text();
            shown.enabled << action->isEnabled();
            shown.shortcuts << action->shortcut().toString(QKeySequence::NativeText);
            // Both "&Copy" and "Copy" choose an item written "&Copy"; an empty item chooses none,
            // and Escape closes the menu.
            if (!item.isEmpty() && (action->text() == item || QString(action->text()).remove('&') == item))
                chosen = action;
        }
        if (chosen)
            menu->setActiveAction(chosen);
        QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    const QPoint centre = control->rect().center();
    QContextMenuEvent request(reason, centre, control->mapToGlobal(centre));
    QApplication::sendEvent(control, &request);
    return shown;
}
