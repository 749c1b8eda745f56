#include "app/Form2.h"

#include "app/Widgets.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace tarvelon::app {

Form2::Form2(QWidget* mainWindow)
    // A window of its own, kept with the main window so that it goes when that closes
    // and stays out of the task bar.
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form2");
    setWindowTitle("Welcome");
    setAttribute(Qt::WA_QuitOnClose, false);

    // The picture is the whole window and is also what the user clicks to hide it;
    // keyboard users press Space, Enter or Escape.
    m_image1 = new PictureButton("Image1", ":/pictures/splash.png", "Close the welcome picture", this);
    m_image1->setFixedSize(369, 217);
    m_image1->setCursor(Qt::ArrowCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_image1);
    setFixedSize(369, 217);
    move(391, 316);

    connect(m_image1, &QAbstractButton::clicked, this, &Form2::Image1Clicked);
}

void Form2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit Image1Clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tarvelon::app
