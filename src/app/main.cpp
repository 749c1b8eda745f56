#include "app/Form1.h"
#include "app/Form2.h"
#include "app/QtPrompts.h"
#include "app/Widgets.h"
#include "lines/StepError.h"
#include "platform/ProgramFolder.h"
#include "project/ProgramFolders.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>

using namespace tarvelon;

int main(int argc, char** argv)
{
    // Plugins come from Qt's own folders only. By default Qt also looks below the
    // program's folder, where archives from the internet are unpacked; a plugin planted
    // there would be loaded at the next start. Constructing the application adds the
    // program's folder to the paths set before, unless it was on them and was taken
    // off: so it is put on them (through QT_PLUGIN_PATH) and taken off, before the
    // application exists and looks for its platform plugin.
    const QStringList ownPlugins{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(platform::executableFolder()));
    QCoreApplication::libraryPaths();
    qunsetenv("QT_PLUGIN_PATH");
    QCoreApplication::setLibraryPaths(ownPlugins);
    QApplication application(argc, argv);
    QCoreApplication::setLibraryPaths(ownPlugins);
    // The application's name is what the task bar shows; a display name would be
    // appended to every window caption instead.
    QApplication::setApplicationName("Tarvelon");
    // Ties the window to its desktop entry, whose icon and name the desktop shows for it.
    QGuiApplication::setDesktopFileName(TARVELON_APP_ID);
    QIcon icon;
    // Its size given, the icon is decoded only when the window system asks for it.
    icon.addFile(":/pictures/icon.png", QSize(64, 64));
    QApplication::setWindowIcon(icon);

    app::QtPrompts prompts;
    const project::ProgramFolders folders = project::defaultProgramFolders();
    try {
        project::layOutProgramFolder(folders);
    } catch (const StepError& e) {
        prompts.error(nullptr, app::fromPath(e.what()));
        return 1;
    }
    project::MapProject project;
    project.programFolder = folders.programFolder;
    project.templatesFolder = folders.templatesFolder;

    app::Form1 form1(std::move(project), prompts);
    // Where the work lands, when it is not beside the program as the user may expect.
    if (folders.kind != project::ProgramFolders::Kind::Own)
        form1.setWindowTitle(form1.windowTitle() + " - " + app::fromPath(folders.programFolder));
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
