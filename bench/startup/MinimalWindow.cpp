// The baseline of the start-up benchmark: the least a Qt Widgets program does to show
// a window of the main window's size, ended the same way as tarvelon.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(760, 621);
    if (qEnvironmentVariableIsSet("TARVELON_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &application, &QApplication::quit);
    window.show();
    return QApplication::exec();
}
