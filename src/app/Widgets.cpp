/*
 * Provides the window's building blocks. These are factories that create controls with the object
 * names the gating rules and caption tables look them up by, optionally placed at a caption's
 * geometry. There is a picture button and a link label, each focusable and operable by key. There
 * is a file list filled from a folder by mask, plus the conversion between std::string paths and
 * QString. An accessibility factory, installed once through installAccessibility, gives link
 * labels a Link role with a Press action and gives tab bars one child per tab that reports that
 * tab's own enabled and visible state.
 */
#include "app/Widgets.h"

#include "platform/Files.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFile>
#include <QFileIconProvider>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTabBar>

namespace tarvelon::app {

namespace {

// Return, keypad Enter and Space all activate a link label.
bool isActivationKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

// This opens its own painter, so a caller must have ended any painter of its own on the widget
// before calling it.
void drawFocusRect(QWidget* widget, const QRect& rect)
{
    QStylePainter painter(widget);
    QStyleOptionFocusRect option;
    option.initFrom(widget);
    option.rect = rect;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// The parent owns the control; the object name is what findChild and the gating rules match.
template <class Control>
Control* named(QWidget* parent, const char* name, const QString& text)
{
    auto* control = new Control(text, parent);
    control->setObjectName(name);
    return control;
}

// A link label as a link with a Press action: as a label it would only be read out.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    // When no accessible name is set, the label's current text is read out instead.
    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            return static_cast<LinkLabel*>(widget())->text();
        return own;
    }
    // Press comes first and appears only while the link is enabled.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    // press() checks the enabled state again when the queued call runs.
    void doAction(const QString& action) override
    {
        // Queued, as Qt's buttons do: a press that opens a modal dialog must not hold
        // up the answer to the assistive technology until the dialog closes.
        if (action == pressAction())
            QMetaObject::invokeMethod(static_cast<LinkLabel*>(widget()), &LinkLabel::press, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
};

// One tab of a tab bar. Qt's own reports every tab as enabled as the bar, so a screen
// reader would offer tabs that do not respond. Pressed, a usable tab brings its page to
// the front; a disabled one keeps its Press action, as Qt's tabs do, and ignores it.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // A tab is known by its position; the QPointer turns null if the bar is destroyed, which makes
    // the interface invalid.
    TabAccessible(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    // Only the action interface is offered.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !isValid())
            return;
        // Queued, like the links: the page's handlers may open a modal dialog.
        QMetaObject::invokeMethod(
            m_bar.data(),
            [bar = m_bar, index = m_index] {
                // Checked again when the call runs, since the bar may be gone or the tab removed
                // or disabled by then.
                if (bar && index < bar->count() && bar->isEnabled() && bar->isTabEnabled(index))
                    bar->setCurrentIndex(index);
            },
            Qt::QueuedConnection);
    }

    // The index can point past the end after tabs have been removed.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    // A tab has no QObject of its own, so nothing is returned here.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // Mnemonic markers are stripped, so "&Stats" is read as "Stats".
        if (t == QAccessible::Name)
            return QString(m_bar->tabText(m_index)).remove(u'&');
        if (t == QAccessible::Description)
            return m_bar->tabToolTip(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_bar->tabRect(m_index);
        // Accessibility clients expect screen coordinates, so the tab's rectangle is mapped out of
        // the bar.
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // A tab counts as disabled when either it or the whole bar is.
        s.disabled = !m_bar->isEnabled() || !m_bar->isTabEnabled(m_index);
        s.selectable = !s.disabled;
        s.selected = m_index == m_bar->currentIndex();
        s.focusable = !s.disabled;
        // Only the current tab can be focused, and only while the bar has the keyboard focus.
        s.focused = s.selected && m_bar->hasFocus();
        s.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        return s;
    }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// The tab bar with its tabs as children, each asked about its own state.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The tab interfaces were registered by this object, so they are deleted with it.
    ~TabBarAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }
    // One interface is created per index on first request and cached, so that repeated calls
    // return the same one; the cache is mutable because this is a const query.
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (const auto found = m_tabs.constFind(index); found != m_tabs.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* tab = new TabAccessible(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    // Only tabs already handed out through child() are found here; any other gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates; tabAt gives -1 outside every tab.
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
    mutable QHash<int, QAccessible::Id> m_tabs;
};

// Matching is by exact class name; for any other class, nullptr leaves the object to Qt's other
// factories and its built-in interfaces.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()))
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    if (className == QLatin1String("QTabBar"))
        return new TabBarAccessible(static_cast<QTabBar*>(object));
    return nullptr;
}

}  // namespace

void installAccessibility()
{
    // The static initialiser runs once, so repeated calls do not install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

// Without text of its own, the button uses whatItDoes as both tooltip and accessible name.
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
    // A header that cannot be read leaves the button at 32 by 32.
    setFixedSize(size.isValid() ? size : QSize(32, 32));
}

QSize PictureButton::sizeHint() const
{
    return size();
}

// The inner scope ends the painter before drawFocusRect opens another one on the same widget.
void PictureButton::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Pressed pictures sink by a pixel, as a button would.
        const QRect target = isDown() ? rect().translated(1, 1) : rect();
        if (m_picture.isNull())
            m_picture = QPixmap(m_file);
        // The pixmap is stretched to the button's rectangle; pressed, it shifts down and right by
        // one pixel, losing its last row and column.
        painter.drawPixmap(target, m_picture);
        if (!isEnabled()) {
            // A translucent grey wash marks the button as disabled.
            painter.fillRect(rect(), QColor(192, 192, 192, 150));
        }
    }
    if (hasFocus())
        drawFocusRect(this, rect().adjusted(1, 1, -1, -1));
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press the button visibly and then click it; Space is left to the base
    // class.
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
    // StrongFocus lets both Tab and a mouse click give the link focus, which the activation keys
    // need.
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

// Keys and assistive technology come through here; a disabled link stays silent.
void LinkLabel::press()
{
    if (isEnabled())
        emit clicked();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the left button is released inside the label, so dragging off
    // cancels it. Qt delivers no mouse events to a disabled widget.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (isActivationKey(event)) {
        press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // The focus frame is drawn over the whole label, after its text.
    if (hasFocus())
        drawFocusRect(this, rect());
}

FileListBox::FileListBox(const QString& objectName, const QString& mask, QWidget* parent)
    : QListWidget(parent), m_mask(mask)
{
    setObjectName(objectName);
    // A plain list of names, one a line, with small file icons; long names scroll.
    setViewMode(QListView::ListMode);
    setIconSize(QSize(16, 16));
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void FileListBox::setFolder(const std::string& folder)
{
    // The listing runs before anything else changes, so if it throws, both the folder and the
    // items stay as they were.
    const std::vector<std::string> names = platform::listFiles(folder, m_mask.toStdString());
    m_folder = folder;
    clear();
    // One provider is shared across all calls, and every item gets the same generic file icon.
    static const QFileIconProvider icons;
    const QIcon fileIcon = icons.icon(QAbstractFileIconProvider::File);
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(fileIcon, fromPath(name));
        // The tooltip repeats the full name, which the list may show only in part.
        item->setToolTip(item->text());
        addItem(item);
    }
}

TabPage::TabPage(const char* objectName)
{
    // The gating rules find a page by this name, for example "t6".
    setObjectName(objectName);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, bool wordWrap)
{
    auto* label = named<QLabel>(parent, name, text);
    // Plain text, so a caption containing '<' is never parsed as rich text.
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

const Caption& captionIn(std::span<const Caption> table, std::string_view name)
{
    for (const Caption& caption : table)
        if (name == caption.name)
            return caption;
    // qFatal ends the program, so a control whose name is missing from its page's table stops the
    // program while the page is built.
    qFatal("No caption for the control %.*s", int(name.size()), name.data());
}

namespace {

template <class W>
W* placed(W* widget, const Caption& caption)
{
    // A default, invalid geometry leaves the widget's position to its layout.
    if (caption.geometry.isValid())
        widget->setGeometry(caption.geometry);
    return widget;
}

}  // namespace

QLabel* makeLabel(QWidget* parent, const Caption& caption, bool wordWrap)
{
    return placed(makeLabel(parent, caption.name, caption.text, wordWrap), caption);
}

QGroupBox* makeGroupBox(QWidget* parent, const Caption& caption)
{
    return placed(makeGroupBox(parent, caption.name, caption.text), caption);
}

QPushButton* makeButton(QWidget* parent, const Caption& caption)
{
    return placed(makeButton(parent, caption.name, caption.text), caption);
}

QLineEdit* makeEdit(QWidget* parent, const Caption& caption)
{
    return placed(makeEdit(parent, caption.name, caption.text), caption);
}

QCheckBox* makeCheckBox(QWidget* parent, const Caption& caption)
{
    return placed(makeCheckBox(parent, caption.name, caption.text), caption);
}

QRadioButton* makeRadioButton(QWidget* parent, const Caption& caption)
{
    return placed(makeRadioButton(parent, caption.name, caption.text), caption);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    // WindowText colours labels, and Text colours edits and lists, so one call covers either kind
    // of widget.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QString fromPath(const std::string& path)
{
    // This uses the encoding Qt applies to file names, and toPath is its inverse, so a path
    // survives a round trip through QString.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toPath(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

}  // namespace tarvelon::app
