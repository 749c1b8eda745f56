#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace tarvelon::app {

// One filter of a file dialog, as the user sees it and what it matches.
struct FileFilter {
    QString description;
    QString pattern;
};

// Every dialog and message box of the window goes through here, and so does handing a
// file or address to other programs, so that tests can answer them from a script
// instead of blocking on a modal window or starting a browser.
class Prompts {
public:
    virtual ~Prompts() = default;

    // dialog names the dialog (its role in the window); an empty optional means the
    // user cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& dialog, const FileFilter& filter) = 0;
    // proposedName is the file name put into the dialog, in folder (empty: wherever the
    // dialog opens by itself); no extension is added and replacing an existing file is
    // not questioned.
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& dialog, const FileFilter& filter,
                                            const QString& proposedName, const QString& folder)
        = 0;
    virtual std::optional<QString> openPicture(QWidget* parent, const QString& dialog) = 0;

    // A modal message such as "Done".
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A step that stopped: the failure's own text, which names the file or folder.
    virtual void error(QWidget* parent, const QString& text) = 0;

    // The shell's "open" of a web address or file, handing it to the user's own
    // programs; returns at once and ignores whether it worked.
    virtual void shellOpen(const std::string& fileOrUrl, const std::string& workingFolder) = 0;
};

}  // namespace tarvelon::app
