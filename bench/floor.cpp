// The least a Qt Widgets program does to put a window on screen. Colour Forge's
// start-up time and memory are compared against this program.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    auto *label = new QLabel(QStringLiteral("Hello from the floor."), &window);
    label->move(20, 20);
    window.resize(320, 120);
    window.show();

    return app.exec();
}
