#include "app/Widgets.h"

#include "platform/Files.h"

#include <QCheckBox>
#include <QFile>
#include <QFileIconProvider>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tarvelon::app {

namespace {

bool isActivationKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

void drawFocusRect(QWidget* widget, const QRect& rect)
{
    QStylePainter painter(widget);
    QStyleOptionFocusRect option;
    option.initFrom(widget);
    option.rect = rect;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

template <class Control>
Control* named(QWidget* parent, const char* name, const QString& text)
{
    auto* control = new Control(text, parent);
    control->setObjectName(name);
    return control;
}

}  // namespace

PictureButton::PictureButton(const QString& objectName, const QString& picture, const QString& whatItDoes,
                             QWidget* parent)
    : QAbstractButton(parent), m_file(picture)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(whatItDoes);
    setAccessibleName(whatItDoes);
    // The size comes from the file's header; the picture itself is decoded when it is
    // first painted, so pictures on pages not yet shown cost nothing at start-up.
    const QSize size = QImageReader(picture).size();
    setFixedSize(size.isValid() ? size : QSize(32, 32));
}

QSize PictureButton::sizeHint() const
{
    return size();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Pressed pictures sink by a pixel, as a button would.
        const QRect target = isDown() ? rect().translated(1, 1) : rect();
        if (m_picture.isNull())
            m_picture = QPixmap(m_file);
        painter.drawPixmap(target, m_picture);
        if (!isEnabled()) {
            painter.fillRect(rect(), QColor(192, 192, 192, 150));
        }
    }
    if (hasFocus())
        drawFocusRect(this, rect().adjusted(1, 1, -1, -1));
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

LinkLabel::LinkLabel(const QString& objectName, const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    // Blue while usable; a disabled link is greyed out like any other text.
    QPalette blue = palette();
    blue.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
    blue.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
    setPalette(blue);
    setAccessibleName(text);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (isActivationKey(event)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (hasFocus())
        drawFocusRect(this, rect());
}

FileListBox::FileListBox(const QString& objectName, const QString& mask, QWidget* parent)
    : QListWidget(parent), m_mask(mask)
{
    setObjectName(objectName);
}

void FileListBox::setFolder(const std::string& folder)
{
    const std::vector<std::string> names = platform::listFiles(folder, m_mask.toStdString());
    m_folder = folder;
    clear();
    static const QFileIconProvider icons;
    const QIcon fileIcon = icons.icon(QAbstractFileIconProvider::File);
    for (const std::string& name : names)
        addItem(new QListWidgetItem(fileIcon, fromPath(name)));
}

TabPage::TabPage(const char* objectName)
{
    setObjectName(objectName);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, bool wordWrap)
{
    auto* label = named<QLabel>(parent, name, text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wordWrap);
    return label;
}

QGroupBox* makeGroupBox(QWidget* parent, const char* name, const QString& caption)
{
    return named<QGroupBox>(parent, name, caption);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    return named<QPushButton>(parent, name, caption);
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text)
{
    return named<QLineEdit>(parent, name, text);
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption)
{
    return named<QCheckBox>(parent, name, caption);
}

QRadioButton* makeRadioButton(QWidget* parent, const char* name, const QString& caption)
{
    return named<QRadioButton>(parent, name, caption);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QString fromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toPath(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

}  // namespace tarvelon::app
