#pragma once

#include "app/Form1.h"
#include "app/Form2.h"
#include "project/MapProject.h"
#include "session/Session.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <utility>

namespace tarvelon::testsupport {

// A program folder with the installation layout and the main window on it, driven by
// object names with scripted dialogs. A control that is not there ends the test run.
struct MainWindow {
    TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<app::Form1> form;

    MainWindow() { makeProgramLayout(dir.path()); }

    // Shows the window as the program starts it, with its splash, on project in this
    // program folder, for a run that has reached the steps given.
    app::Form2* open(project::MapProject project, const session::RunState& reached = {})
    {
        project.programFolder = dir.folder();
        form = std::make_unique<app::Form1>(std::move(project), reached, prompts);
        auto* splash = new app::Form2(form.get());
        form->setSplash(splash);
        form->show();
        return splash;
    }

    template <class T = QWidget>
    T* get(const char* name) const
    {
        T* widget = form->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    // The newest batch's output in the window's foot, or null; with its state line and
    // output.
    QWidget* batchConsole() const
    {
        const auto consoles = form->findChildren<QWidget*>("batchConsole");
        return consoles.isEmpty() ? nullptr : consoles.last();
    }
    static QString batchState(QWidget* console) { return console->findChild<QLabel*>("batchState")->text(); }
    static QString batchOutput(QWidget* console)
    {
        return console->findChild<QPlainTextEdit*>("batchOutput")->toPlainText();
    }
    // The windows shown over the main window, the splash apart: the window keeps its
    // reports and output in its own foot.
    QStringList windowsOver() const
    {
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != form.get() && window->isVisible() && !qobject_cast<app::Form2*>(window))
                shown << window->objectName() + " " + window->metaObject()->className();
        return shown;
    }

    bool enabled(const char* name) const { return get(name)->isEnabled(); }
    QTabWidget* tabs() const { return get<QTabWidget>("PageControl1"); }
    void click(const char* name) const
    {
        QWidget* widget = get(name);
        // Check boxes and radio buttons react on their box and text, at the left.
        const bool boxed = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
        const QPoint at = boxed ? QPoint(6, widget->height() / 2) : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }
};

}  // namespace tarvelon::testsupport
