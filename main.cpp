#include "leanstyle.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.colourforge.ColourForge"));
    QApplication::setStyle(new LeanStyle);
    QApplication::setFont(MainWindow::ControlFont());
    MainWindow window;
    window.show();
    // Returning through QApplication's destructor hands the clipboard to a clipboard
    // manager, so a tag copied just before quitting is not lost.
    return app.exec();
}
