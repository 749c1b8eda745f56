#include "app/Form1.h"
#include "app/Form2.h"
#include "app/QtPrompts.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

using namespace tarvelon;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The application's name is what the task bar shows; a display name would be
    // appended to every window caption instead.
    QApplication::setApplicationName("Tarvelon");
    QIcon icon;
    // Its size given, the icon is decoded only when the window system asks for it.
    icon.addFile(":/pictures/icon.png", QSize(64, 64));
    QApplication::setWindowIcon(icon);

    app::QtPrompts prompts;
    project::MapProject project;
    project.programFolder = platform::executableFolder();

    app::Form1 form1(std::move(project), prompts);
    auto* form2 = new app::Form2(&form1);
    form2->hide();
    form1.setSplash(form2);
    // Closing the main window ends the program, also while the splash is shown.
    QObject::connect(&form1, &app::Form1::closed, &application, &QApplication::quit, Qt::QueuedConnection);

    // The start-up benchmark measures up to the shown window and leaves at once.
    if (qEnvironmentVariableIsSet("TARVELON_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &application, &QApplication::quit);

    form1.show();
    return QApplication::exec();
}
