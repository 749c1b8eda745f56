#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QRect>

#include <span>
#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The few kinds of control that Qt has no ready widget for.
namespace tarvelon::app {

// A picture used as a button: hand cursor, reachable with Tab, pressed with Space or
// Enter, and named for screen readers by what it does.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QString& objectName, const QString& picture, const QString& whatItDoes,
                  QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_file;
    QPixmap m_picture;
};

// A label used as a link (blue, underlined, hand cursor) that reacts to a click and,
// since it takes the keyboard focus, to Space and Enter.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& objectName, const QString& text, QWidget* parent = nullptr);

    // What a click does, for keyboard and assistive technology alike; nothing while
    // the link is disabled.
    void press();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The plain files of a folder that match a mask, sorted by name, with file icons.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    FileListBox(const QString& objectName, const QString& mask, QWidget* parent = nullptr);

    // Lists folder anew; throws StepError when the folder cannot be read.
    void setFolder(const std::string& folder);
    const std::string& folder() const { return m_folder; }

private:
    QString m_mask;
    std::string m_folder;
};

// A tab page of the fixed-size main window. It asks for no size of its own, so that the
// pages not in front are laid out only when they are first shown.
class TabPage : public QWidget {
    Q_OBJECT
public:
    explicit TabPage(const char* objectName);
    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }
    bool hasHeightForWidth() const override { return false; }
};

// Makes links and tabs pressable, and tabs report their own enabled state, for assistive
// technology (screen readers, AT-SPI). Called once, before the first window is shown.
void installAccessibility();

// A control's fixed text as its page builds it: the object name, the caption (a group
// box's title, an edit's text at start) and, where the page places the control itself,
// its geometry. Each page keeps one table of these and builds from it; the window tests
// compare the pages against the same tables.
struct Caption {
    const char* name;
    const char* text;
    QRect geometry = {};
};
// The row of table for the control name; a name the table lacks is a fault of the page.
const Caption& captionIn(std::span<const Caption> table, std::string_view name);

// Controls with their object name and caption; texts are plain, never rich text.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, bool wordWrap = false);
QGroupBox* makeGroupBox(QWidget* parent, const char* name, const QString& caption);
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text);
QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption);
QRadioButton* makeRadioButton(QWidget* parent, const char* name, const QString& caption);
// The same from a row of a page's table, placed at its geometry if it has one.
QLabel* makeLabel(QWidget* parent, const Caption& caption, bool wordWrap = false);
QGroupBox* makeGroupBox(QWidget* parent, const Caption& caption);
QPushButton* makeButton(QWidget* parent, const Caption& caption);
QLineEdit* makeEdit(QWidget* parent, const Caption& caption);
QCheckBox* makeCheckBox(QWidget* parent, const Caption& caption);
QRadioButton* makeRadioButton(QWidget* parent, const Caption& caption);
void setTextColor(QWidget* widget, const QColor& color);

// Text of the program's 8-bit world (paths, names from the file system) for a widget,
// and back.
QString fromPath(const std::string& path);
std::string toPath(const QString& text);

}  // namespace tarvelon::app
