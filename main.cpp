#include "clipboardkeeper.h"
#include "displayfailure.h"
#include "leanstyle.h"
#include "mainwindow.h"
#include "quitsignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    int status = 0;
    ClipboardKeeper keeper;
    {
        DisplayFailureGuard displayFailure;
        QApplication app(argc, argv);
        displayFailure.Release();
        QGuiApplication::setDesktopFileName(QStringLiteral("org.colourforge.ColourForge"));
        QApplication::setStyle(new LeanStyle);
        QApplication::setFont(MainWindow::ControlFont());
        QuitOnSignals(app);
        MainWindow window;
        window.show();
        status = app.exec();
        keeper = ClipboardKeeper::AtQuit();
    }
    // QApplication's destructor has handed the clipboard to a clipboard manager if one
    // runs; where none does, the keeper serves a tag copied just before quitting.
    keeper.Start();
    return status;
}
