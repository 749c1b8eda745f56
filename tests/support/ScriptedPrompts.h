#pragma once

#include "app/Prompts.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvelon::testsupport {

// Answers the window's dialogs from a script and records what it was asked and told,
// so that no modal window can block a test.
class ScriptedPrompts final : public app::Prompts {
public:
    struct Asked {
        QString dialog;
        app::FileFilter filter;
        QString proposedName;
        QString folder;
    };

    // Answers for the coming file dialogs, in order; an empty optional cancels.
    std::deque<std::optional<QString>> answers;

    std::vector<Asked> asked;
    QStringList messages;
    QStringList errors;
    std::vector<std::pair<std::string, std::string>> opened;

    std::optional<QString> openFile(QWidget*, const QString& dialog, const app::FileFilter& filter) override
    {
        asked.push_back({dialog, filter, {}, {}});
        return next();
    }
    std::optional<QString> saveFile(QWidget*, const QString& dialog, const app::FileFilter& filter,
                                    const QString& proposedName, const QString& folder) override
    {
        asked.push_back({dialog, filter, proposedName, folder});
        return next();
    }
    std::optional<QString> openPicture(QWidget*, const QString& dialog) override
    {
        asked.push_back({dialog, {}, {}, {}});
        return next();
    }
    void message(QWidget*, const QString& text) override { messages << text; }
    void error(QWidget*, const QString& text) override { errors << text; }
    void shellOpen(const std::string& fileOrUrl, const std::string& workingFolder) override
    {
        opened.emplace_back(fileOrUrl, workingFolder);
    }

private:
    // A dialog nobody scripted is cancelled and shows up as an error of the test.
    std::optional<QString> next()
    {
        if (answers.empty()) {
            errors << "unscripted dialog";
            return std::nullopt;
        }
        const bool cancelled = !answers.front().has_value();
        const QString path = answers.front().value_or(QString());
        answers.pop_front();
        if (cancelled)
            return std::nullopt;
        return path;
    }
};

}  // namespace tarvelon::testsupport
