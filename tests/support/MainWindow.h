#pragma once

#include "app/Form1.h"
#include "app/Form2.h"
#include "app/Widgets.h"
#include "project/MapProject.h"
#include "session/Session.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <span>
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

    // What a control shows as its caption: a tab page its tab's, a group box its title,
    // an edit its text.
    QString captionOf(QWidget* widget) const
    {
        if (const int tab = tabs()->indexOf(widget); tab >= 0)
            return tabs()->tabText(tab);
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text();
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            return box->title();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return edit->text();
        return "(no text)";
    }
    // A page's caption table as lines "name<TAB>text", with "<TAB>x,y,w,h" where the
    // table places the control; the golden files under tests/data/window/captions hold
    // the same lines.
    static QString captionLine(const char* name, const QString& text, const QRect* geometry)
    {
        QString line = QString::fromUtf8(name) + '\t' + text;
        if (geometry)
            line += QString("\t%1,%2,%3,%4")
                        .arg(geometry->x())
                        .arg(geometry->y())
                        .arg(geometry->width())
                        .arg(geometry->height());
        return line;
    }
    static QStringList captionLines(std::span<const app::Caption> table)
    {
        QStringList lines;
        for (const app::Caption& c : table)
            lines << captionLine(c.name, QString::fromUtf8(c.text), c.geometry.isValid() ? &c.geometry : nullptr);
        return lines;
    }
    // The same lines read off the window: each row's control by its name, what it shows
    // and, where the table places it, where it is.
    QStringList shownCaptionLines(std::span<const app::Caption> table) const
    {
        QStringList lines;
        for (const app::Caption& c : table) {
            QWidget* widget = form->findChild<QWidget*>(c.name);
            if (!widget) {
                lines << QString::fromUtf8(c.name) + "\t(no such control)";
                continue;
            }
            const QRect at = widget->geometry();
            lines << captionLine(c.name, captionOf(widget), c.geometry.isValid() ? &at : nullptr);
        }
        return lines;
    }
    static QStringList goldenCaptions(const char* page)
    {
        const std::string bytes = goldenFile(std::string("window/captions/") + page + ".txt");
        QStringList lines = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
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
