#pragma once

#include <QWidget>

namespace tarvelon::app {

class PictureButton;

// TForm2, the splash window: the program's logo with acknowledgements, borderless and
// on top, not modal. A click on the picture hides it for the rest of the run.
class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* mainWindow);

signals:
    // The picture was clicked; the main window's gating hides the splash.
    void Image1Clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PictureButton* m_image1;
};

}  // namespace tarvelon::app
