#pragma once

#include "app/Form1.h"
#include "app/Form2.h"
#include "project/MapProject.h"
#include "session/Session.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDialog>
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
    // The newest window "Batch output", or null; with its state line and output.
    QDialog* batchConsole() const
    {
        const auto consoles = form->findChildren<QDialog*>("batchConsole");
        return consoles.isEmpty() ? nullptr : consoles.last();
    }
    static QString batchState(QDialog* console) { return console->findChild<QLabel*>("batchState")->text(); }
    static QString batchOutput(QDialog* console)
    {
        return console->findChild<QPlainTextEdit*>("batchOutput")->toPlainText();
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
