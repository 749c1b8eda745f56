/*
 * Answers each Prompts request with Qt's standard dialogs and message boxes, ignoring the dialog
 * names that tests go by. qtFilter turns a FileFilter into the single filter string Qt expects,
 * and picked maps the empty path Qt returns on Cancel to an empty optional. openPicture builds its
 * own non-native dialog so that a preview label can sit beside the file list. Messages carry the
 * application's name as their title, and shellOpen passes straight to the platform layer.
 */
#include "app/QtPrompts.h"

#include "app/PictureFrame.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>

namespace tarvelon::app {

namespace {

// Qt reads the patterns from the last parentheses of a filter; a description that
// already ends with its pattern in parentheses is used as it stands.
QString qtFilter(const FileFilter& filter)
{
    // Example: "Maps" with "*.zip" becomes "Maps (*.zip)", while "Maps (*.zip)" is returned
    // unchanged; trimming only affects the test.
    const QString tail = "(" + filter.pattern + ")";
    if (filter.description.trimmed().endsWith(tail))
        return filter.description;
    return filter.description + " " + tail;
}

std::optional<QString> picked(const QString& path)
{
    // Qt's file dialogs return an empty string when the user cancels.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}  // namespace

std::optional<QString> QtPrompts::openFile(QWidget* parent, const QString& /*dialog*/, const FileFilter& filter)
{
    return picked(QFileDialog::getOpenFileName(parent, QString(), QString(), qtFilter(filter)));
}

std::optional<QString> QtPrompts::saveFile(QWidget* parent, const QString& /*dialog*/, const FileFilter& filter,
                                           const QString& proposedName, const QString& folder)
{
    // Example: folder "C:/game" with name "a.zip" starts the dialog at "C:/game/a.zip".
    const QString start = folder.isEmpty() ? proposedName : QDir(folder).filePath(proposedName);
    return picked(QFileDialog::getSaveFileName(parent, QString(), start, qtFilter(filter), nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

std::optional<QString> QtPrompts::openPicture(QWidget* parent, const QString& /*dialog*/)
{
    // Every format that can be read here, by its extension, first all together.
    const QStringList extensions = readablePictureExtensions();
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << "*." + extension;
    // Example: extensions png and jpg give "All pictures (*.png *.jpg)", then "PNG (*.png)" and
    // "JPG (*.jpg)".
    QStringList filters{"All pictures (" + patterns.join(' ') + ")"};
    for (const QString& extension : extensions)
        filters << extension.toUpper() + " (*." + extension + ")";

    // Qt's own dialog, since the platform's has no room for a preview.
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        QImageReader reader(path);
        const QSize size = reader.size();
        // The size comes from the header, and the picture is decoded straight into a fit of 160 by
        // 160 (800x400 becomes 160x80); a folder or a non-picture yields a null image, which
        // clears the preview.
        if (size.isValid() && !size.isEmpty())
            reader.setScaledSize(size.scaled(preview->size(), Qt::KeepAspectRatio));
        const QImage picture = reader.read();
        preview->setPixmap(QPixmap::fromImage(picture));
    });
    // Both Cancel and an empty selection count as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return picked(dialog.selectedFiles().first());
}

void QtPrompts::message(QWidget* parent, const QString& text)
{
    // The information icon is used here; error uses the critical one.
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

}  // namespace tarvelon::app
