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
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

void shellOpen(const std::string& fileOrUrl, const std::string& workingFolder)
{
    QUrl url;
    if (isAddress(fileOrUrl)) {
        url = QUrl(QString::fromUtf8(fileOrUrl));
    } else {
        const QString file = QFile::decodeName(QByteArray::fromStdString(hostPath(fileOrUrl)));
        const QString folder = QFile::decodeName(QByteArray::fromStdString(hostPath(workingFolder)));
        const QString path = QDir::isAbsolutePath(file) || workingFolder.empty() ? file : QDir(folder).filePath(file);
        url = QUrl::fromLocalFile(QDir::cleanPath(path));
    }
    QDesktopServices::openUrl(url);
}

} // namespace tarvelon::platform
