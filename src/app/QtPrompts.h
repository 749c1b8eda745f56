/*
 * Prompts answered by the user through Qt's standard dialogs and message boxes, and by the
 * platform shell for files and addresses; the dialog names that tests go by are ignored.
 */
#pragma once

#include "app/Prompts.h"

namespace tarvelon::app {

// Qt's own file dialogs and message boxes.
class QtPrompts final : public Prompts {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& dialog, const FileFilter& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& dialog, const FileFilter& filter,
                                    const QString& proposedName, const QString& folder) override;
    std::optional<QString> openPicture(QWidget* parent, const QString& dialog) override;
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    void shellOpen(const std::string& fileOrUrl, const std::string& workingFolder) override;
};

}  // namespace tarvelon::app
