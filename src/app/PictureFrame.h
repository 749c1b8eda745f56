#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace tarvelon::app {

// A picture shown in a frame of fixed size: stretched to the frame (the map picture) or
// drawn unscaled from the frame's top-left corner and cut off at its edges (the flags).
// A built-in picture is decoded when it is first painted.
class PictureFrame : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, Unscaled };

    PictureFrame(const char* objectName, const QString& builtInPicture, Fit fit, QSize size, QWidget* parent = nullptr);

    // Replaces what the frame shows.
    void setPicture(QImage picture);
    // What the frame shows; null while it still shows its built-in picture.
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_builtIn;
    Fit m_fit;
    QImage m_picture;
    QImage m_builtInPicture;
};

// Reads a picture file at exactly `size`, ignoring its own size and aspect ratio. A JPEG
// is scaled down while it is decoded, so a huge one is never held at full size. Throws
// StepError naming the file when the file is no picture that can be read here, or its
// extension names no such format.
QImage readScaledPicture(const QString& file, QSize size);

// The extensions of the picture formats that can be read here, lower case, without dot.
QStringList readablePictureExtensions();

}  // namespace tarvelon::app
