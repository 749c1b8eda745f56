/*
 * Opens an address or a local file with the desktop's default handler through Qt. Text with a
 * scheme goes to QUrl as it is; anything else is joined to the working folder, passed through
 * hostPath, then made absolute and cleaned.
 */
#include "platform/Shell.h"

#include "platform/HostPath.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace tarvelon::platform {

namespace {

// "C:\x" is a file, not an address with the scheme "c".
bool isAddress(const std::string& text)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

void shellOpen(const std::string& fileOrUrl, const std::string& workingFolder)
{
    QUrl url;
    if (isAddress(fileOrUrl)) {
        url = QUrl(QString::fromUtf8(fileOrUrl));
    } else {
        // Relative files are joined to the working folder as the program joins paths.
        std::string path = fileOrUrl;
        // A leading slash or backslash, or a drive colon, counts as absolute.
        const bool absolute
            = !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
        if (!absolute && !workingFolder.empty()) {
            const char last = workingFolder.back();
            path = workingFolder + (last == '/' || last == '\\' ? "" : "/") + path;
        }
        const QString file = QFile::decodeName(QByteArray::fromStdString(hostPath(path)));
        url = QUrl::fromLocalFile(QDir::cleanPath(QDir(file).absolutePath()));
    }
    QDesktopServices::openUrl(url);
}

}  // namespace tarvelon::platform
