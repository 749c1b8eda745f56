#include <QApplication>
#include <QLabel>

// Placeholder until the main window lands.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Tarvelon");
    QLabel label("Tarvelon: the main window is not built yet.");
    label.setMargin(24);
    label.show();
    return QApplication::exec();
}
