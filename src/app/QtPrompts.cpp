#include "app/QtPrompts.h"

#include "platform/Shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tarvelon::app {

namespace {

// Qt reads the patterns from the last parentheses of a filter; a description that
// already ends with its pattern in parentheses is used as it stands.
QString qtFilter(const FileFilter& filter)
{
    const QString tail = "(" + filter.pattern + ")";
    if (filter.description.trimmed().endsWith(tail))
        return filter.description;
    return filter.description + " " + tail;
}

std::optional<QString> picked(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> QtPrompts::openFile(QWidget* parent, const QString& /*dialog*/, const FileFilter& filter)
{
    return picked(QFileDialog::getOpenFileName(parent, QString(), QString(), qtFilter(filter)));
}

std::optional<QString> QtPrompts::saveFile(QWidget* parent, const QString& /*dialog*/, const FileFilter& filter,
                                           const QString& proposedName)
{
    return picked(QFileDialog::getSaveFileName(parent, QString(), proposedName, qtFilter(filter), nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

std::optional<QString> QtPrompts::openPicture(QWidget* parent, const QString& /*dialog*/)
{
    return picked(QFileDialog::getOpenFileName(parent, QString(), QString(),
                                               "Pictures (*.jpg *.jpeg *.bmp *.png);;All files (*)"));
}

void QtPrompts::message(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void QtPrompts::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

void QtPrompts::shellOpen(const std::string& fileOrUrl, const std::string& workingFolder)
{
    platform::shellOpen(fileOrUrl, workingFolder);
}

} // namespace tarvelon::app
