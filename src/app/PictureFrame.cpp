/*
 * PictureFrame paints either the picture it was given or, until then, a built-in picture it
 * decodes once at its first paint. readScaledPicture turns a picture file into an image of the
 * frame's exact size, refusing files whose extension names no readable format.
 */
#include "app/PictureFrame.h"

#include "app/Widgets.h"
#include "lines/StepError.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace tarvelon::app {

PictureFrame::PictureFrame(const char* objectName, const QString& builtInPicture, Fit fit, QSize size, QWidget* parent)
    : QWidget(parent), m_builtIn(builtInPicture), m_fit(fit)
{
    setObjectName(objectName);
    setFixedSize(size);
}

void PictureFrame::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    update();
}

void PictureFrame::paintEvent(QPaintEvent*)
{
    // The built-in picture is decoded only while no picture of its own is set and no earlier
    // decode succeeded.
    if (m_picture.isNull() && m_builtInPicture.isNull())
        m_builtInPicture = QImage(m_builtIn);
    const QImage& shown = m_picture.isNull() ? m_builtInPicture : m_picture;
    QPainter painter(this);
    if (m_fit == Fit::Stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), shown);
    } else {
        painter.drawImage(0, 0, shown);
    }
}

// Format names serve as extensions, so "jpeg" and "jpg" may both appear.
QStringList readablePictureExtensions()
{
    QStringList extensions;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        extensions << QString::fromLatin1(format).toLower();
    return extensions;
}

QImage readScaledPicture(const QString& file, QSize size)
{
    const auto refused = [&](const QString& why) {
        return StepError("Cannot load the picture \"" + toPath(file) + "\": " + toPath(why) + ".");
    };
    // As the picture dialog offers them: the extension names the format.
    const QString suffix = QFileInfo(file).suffix().toLower();
    // For example, "Map.PNG" gives "png", which passes when the PNG reader is present.
    if (!readablePictureExtensions().contains(suffix))
        throw refused("unknown picture file extension (." + suffix + ")");

    QImageReader reader(file);
    // Decoders that can (JPEG) scale while decoding; the others are scaled after.
    reader.setScaledSize(size);
    QImage picture = reader.read();
    if (picture.isNull())
        throw refused(reader.errorString());
    // Whatever size the reader returned, the result matches `size` exactly; the aspect ratio is
    // dropped.
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

}  // namespace tarvelon::app
