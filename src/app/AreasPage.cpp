// Tab page "(2) Areas": the map picture with the two points, the capture of an area and
// its properties, and the neighbour walk that writes the strategic areas script.
#include "app/AreasPage.h"

#include "app/AreaPropertiesPanel.h"
#include "app/MapLayers.h"
#include "app/PictureFrame.h"
#include "app/Prompts.h"
#include "lines/StepError.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvelon::app {

namespace {

using areas::Direction;
using areas::PointId;

// The size the map picture is shown at: loaded pictures are scaled to it, and placeAreaPanel
// measures the right-hand spot from its width. AreasPageLevel.cpp writes 512 and its half, 256, as
// literals for the same frame, so the two files must change together.
constexpr QSize mapFrame(512, 512);
// The flag pictures' frame; they are shown unscaled and placed at the capture's flagFrame for each
// point.
constexpr QSize flagFrame(41, 49);

// The page's fixed texts, and where the page places a control itself; the page builds
// from them.
constexpr Caption areasCaptions[] = {
    {"GroupBox3z", "Current Point - Options", {520, 0, 217, 137}},
    {"RadioButton1", "Interval Settings / Key-Movement"},
    {"RadioButton2", "Use Numpad-Keys to move around"},
    {"Label6z", "Up"},
    {"Label4z", "Left"},
    {"Label5z", "Right"},
    {"Label7z", "Down"},
    {"Edit1z", "1"},
    {"GroupBox1z", "Options", {520, 142, 217, 105}},
    {"Label10z", "Load map image"},
    {"Label1z", "New Strategic - Area"},
    {"Label2z", "Apply the current point"},
    {"Label8z", "Apply the current area"},
    // Below the level's box, which takes the top of the column.
    {"GroupBox2z", "Areas", {519, 389, 226, 131}},
    {"GroupBoxLevel", "Level", {520, 251, 217, 135}},
    {"ProposeAreas", "Propose areas from control points"},
    {"GroupBox4z", "Fertig", {0, 521, 745, 64}},
    // Below the visible part of the page: only their keys 4, 6, 8 and 5 are used.
    {"BitBtn1", "links&4", {704, 624, 75, 25}},
    {"BitBtn2", "rechts&6", {704, 648, 75, 25}},
    {"BitBtn3", "oben&8", {704, 672, 75, 25}},
    {"BitBtn4", "unten&5", {704, 696, 75, 25}},
    {"Label9z", "OK"},
    // Beside "Current Point - Options", not under it.
    {"GroupBox5z", "Nachbarn", {136, 1, 380, 208}},
    {"Label13z", "Area"},
    {"Label16z", "Next one"},
    {"Label3z",
     "T make the KI understand, in which areas they have to go first and what's the best possibility for them, you "
     "have to select, which areas are neighbours ! Think about your decisions and be careful ! Each area will be "
     "shown to you, with a click on next one you finish the current area und switch to the next one ....   Useful "
     "advice: An area mustn't be its own neighbour ;)"},
};

// Looks a caption up by its name in this page's own table only.
const Caption& caption(std::string_view name)
{
    return captionIn(areasCaptions, name);
}

// Every link made here carries the caption's name as its object name, so it matches the table's
// key.
LinkLabel* makeLink(QWidget* parent, const Caption& caption)
{
    return new LinkLabel(caption.name, caption.text, parent);
}

// A plain coloured rectangle: a point's one-pixel marker or a bar of the area frame.
QWidget* makeSwatch(QWidget* parent, const char* name, const QColor& colour, QSize size)
{
    auto* swatch = new QWidget(parent);
    swatch->setObjectName(name);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colour);
    swatch->setPalette(palette);
    // Without auto-fill the widget would not paint its Window colour and would stay see-through.
    swatch->setAutoFillBackground(true);
    // An empty size, as the bars are given, shows nothing until showEditor sets their geometry.
    swatch->resize(size);
    return swatch;
}

// A tight vertical layout for the group boxes: one pixel between rows, 6 pixels at the sides, 3 at
// the bottom and none at the top.
QVBoxLayout* column(QWidget* parent)
{
    auto* box = new QVBoxLayout(parent);
    box->setSpacing(1);
    box->setContentsMargins(6, 0, 6, 3);
    return box;
}

// Moves the widget's top-left corner onto the pixel, so a 1×1 marker covers exactly that pixel.
void place(QWidget* widget, areas::Pixel at)
{
    widget->move(at.x, at.y);
}

// The low byte is red, the next green and the third blue, and the top byte is dropped. For
// 0x0080FF, red is 255, green 128 and blue 0.
QColor penColour(std::uint32_t value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

}  // namespace

// The whole table, with the places it gives. AreasPageLevel.cpp finds "GroupBoxLevel" and
// "ProposeAreas" through this.
std::span<const Caption> AreasPage::captions()
{
    return areasCaptions;
}

// m_project and m_editor are references into the session and are only read here. Every change to
// the editor goes through a session call, and showEditor then reads the result.
AreasPage::AreasPage(session::Session& session, Prompts& prompts, QWidget* parent)
    : TabPage("t3"), m_session(session), m_project(session.project()), m_prompts(prompts), m_editor(session.editor())
{
    setParent(parent);

    // Stacked as the user sees them: the picture, on it the frame, the flags and the
    // points, then the group boxes, and the two panels over everything.
    m_e = new PictureFrame("e", ":/pictures/map-placeholder.png", PictureFrame::Fit::Stretch, mapFrame, this);
    // Siblings created later stack above earlier ones. So MapLayers, made next, lies over the
    // picture at the same origin, and the markers, flags, boxes and panels lie over both.
    m_e->move(0, 0);
    m_layers = new MapLayers(this);
    m_layers->move(0, 0);
    m_e->setAccessibleName("Map picture");
    const QColor green(0, 255, 0);
    // The bars start with no size; showEditor gives them their geometry from the capture.
    m_oben = makeSwatch(this, "oben", green, {});
    m_unten = makeSwatch(this, "unten", green, {});
    m_links = makeSwatch(this, "links", green, {});
    m_rechts = makeSwatch(this, "rechts", green, {});
    m_fg = new PictureFrame("fg", ":/pictures/flag-green.png", PictureFrame::Fit::Unscaled, flagFrame, this);
    m_fr = new PictureFrame("fr", ":/pictures/flag-red.png", PictureFrame::Fit::Unscaled, flagFrame, this);
    // The one-pixel markers sit on the points themselves; the flags beside them make the points
    // easy to find.
    m_gruen = makeSwatch(this, "gruen", green, {1, 1});
    m_rot = makeSwatch(this, "rot", QColor(255, 0, 0), {1, 1});

    // The order matters. buildLevelBox connects to m_ListBox1z and m_layers, so it comes after
    // buildAreaList. buildAreaEditPanel comes last, so its panel lies over everything else.
    buildPointOptions();
    buildOptions();
    buildAreaList();
    buildDone();
    buildAreaPanel();
    buildNeighbourPanel();
    buildLevelBox();
    buildAreaEditPanel();

    // Each hidden button paired with the handler its click calls, held as a member function
    // pointer.
    const struct {
        const char* name;
        void (AreasPage::*click)();
    } keys[] = {
        {"BitBtn1", &AreasPage::BitBtn1Click},
        {"BitBtn2", &AreasPage::BitBtn2Click},
        {"BitBtn3", &AreasPage::BitBtn3Click},
        {"BitBtn4", &AreasPage::BitBtn4Click},
    };
    for (const auto& key : keys) {
        // The & in each caption gives the button an Alt shortcut for its digit; the plain digits
        // reach the same handlers through keyMove.
        QPushButton* button = makeButton(this, caption(key.name));
        // Out of sight, so out of the Tab order too.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, key.click);
    }

    // Shows the editor's state at once, so the points, lists and enabling are right before the
    // first click. showEditor needs every widget built above.
    showEditor();
}

// The step edit sits in the middle of the four direction links, and the two radio buttons choose
// how the points move. Each link moves the current point by the step through move().
void AreasPage::buildPointOptions()
{
    QGroupBox* box = makeGroupBox(this, caption("GroupBox3z"));
    auto* radioButton1 = makeRadioButton(box, caption("RadioButton1"));
    auto* radioButton2 = makeRadioButton(box, caption("RadioButton2"));
    auto* label6z = makeLink(box, caption("Label6z"));
    auto* label4z = makeLink(box, caption("Label4z"));
    auto* label5z = makeLink(box, caption("Label5z"));
    auto* label7z = makeLink(box, caption("Label7z"));
    m_Edit1z = makeEdit(box, caption("Edit1z"));
    // A fixed 33-pixel width keeps the cross's centre column narrow.
    m_Edit1z->setFixedWidth(33);
    m_Edit1z->setAccessibleName("Step");

    // The direction links as a cross around the step.
    auto* cross = new QGridLayout;
    cross->setSpacing(2);
    cross->addWidget(label6z, 0, 1);
    cross->addWidget(label4z, 1, 0);
    cross->addWidget(m_Edit1z, 1, 1);
    cross->addWidget(label5z, 1, 2);
    cross->addWidget(label7z, 2, 1);
    // The stretches on both sides centre the cross in the box.
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(cross);
    centred->addStretch();
    QVBoxLayout* layout = column(box);
    layout->addWidget(radioButton1);
    layout->addWidget(radioButton2);
    layout->addLayout(centred);
    layout->addStretch();

    connect(radioButton1, &QRadioButton::clicked, this, &AreasPage::RadioButton1Click);
    connect(radioButton2, &QRadioButton::clicked, this, &AreasPage::RadioButton2Click);
    connect(label4z, &LinkLabel::clicked, this, &AreasPage::Label4zClick);
    connect(label5z, &LinkLabel::clicked, this, &AreasPage::Label5zClick);
    connect(label6z, &LinkLabel::clicked, this, &AreasPage::Label6zClick);
    connect(label7z, &LinkLabel::clicked, this, &AreasPage::Label7zClick);
}

// The three command links are kept as members because focusNextCommand hands the focus to them;
// "Load map image" is only connected.
void AreasPage::buildOptions()
{
    QGroupBox* box = makeGroupBox(this, caption("GroupBox1z"));
    auto* label10z = makeLink(box, caption("Label10z"));
    m_Label1z = makeLink(box, caption("Label1z"));
    m_Label2z = makeLink(box, caption("Label2z"));
    m_Label8z = makeLink(box, caption("Label8z"));
    QVBoxLayout* layout = column(box);
    // Left-aligned, so the four commands line up as a list.
    for (LinkLabel* link : {label10z, m_Label1z, m_Label2z, m_Label8z}) {
        link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(link);
    }
    layout->addStretch();

    connect(label10z, &LinkLabel::clicked, this, &AreasPage::Label10zClick);
    connect(m_Label1z, &LinkLabel::clicked, this, &AreasPage::Label1zClick);
    connect(m_Label2z, &LinkLabel::clicked, this, &AreasPage::Label2zClick);
    connect(m_Label8z, &LinkLabel::clicked, this, &AreasPage::Label8zClick);
}

void AreasPage::buildAreaList()
{
    // The list of recorded areas, one entry per area. showEditor fills it, and its current row
    // drives selectArea.
    QGroupBox* box = makeGroupBox(this, caption("GroupBox2z"));
    m_ListBox1z = new QListWidget(box);
    m_ListBox1z->setObjectName("ListBox1z");
    m_ListBox1z->setAccessibleName("Areas");
    column(box)->addWidget(m_ListBox1z);
}

void AreasPage::buildDone()
{
    QGroupBox* box = makeGroupBox(this, caption("GroupBox4z"));
    auto* image2z = new PictureButton("Image2z", ":/pictures/done-banner.png",
                                      "Click here when you are done: name the neighbours of every area", box);
    // Centres the banner across the box. A 400-pixel banner in the 745-pixel box starts at x 172,
    // because the division rounds down.
    image2z->move((box->width() - image2z->width()) / 2, 17);
    connect(image2z, &QAbstractButton::clicked, this, &AreasPage::Image2zClick);
}

void AreasPage::buildAreaPanel()
{
    // The properties panel used while capturing. Its OK link sits at the bottom under a stretch
    // and records the area through Label9zClick.
    m_areafert = new AreaPropertiesPanel(AreaPropertiesPanel::Use::Capture, this);
    auto* label9z = makeLink(m_areafert, caption("Label9z"));
    m_areafert->column()->addStretch();
    m_areafert->column()->addWidget(label9z);
    connect(label9z, &LinkLabel::clicked, this, &AreasPage::Label9zClick);
}

void AreasPage::buildNeighbourPanel()
{
    // The walk's panel: the heading names the current area, the check list offers the candidates,
    // and "Next one" hands the ticks to the session.
    m_GroupBox5z = makeGroupBox(this, caption("GroupBox5z"));
    // The box lies over part of the map picture, so its background is painted to keep the map from
    // showing through.
    m_GroupBox5z->setAutoFillBackground(true);
    QGroupBox* panel = m_GroupBox5z;

    QLabel* label3z = makeLabel(panel, caption("Label3z"), true);
    m_Label13z = makeLabel(panel, caption("Label13z"));
    // Yellow reads on a dark ground only.
    QPalette dark = m_Label13z->palette();
    dark.setColor(QPalette::Window, QColor(48, 48, 48));
    dark.setColor(QPalette::WindowText, Qt::yellow);
    m_Label13z->setPalette(dark);
    m_Label13z->setAutoFillBackground(true);
    m_Label13z->setContentsMargins(3, 1, 3, 1);
    QFont bold = m_Label13z->font();
    bold.setBold(true);
    m_Label13z->setFont(bold);
    m_CheckListBox1 = new QListWidget(panel);
    m_CheckListBox1->setObjectName("CheckListBox1");
    m_CheckListBox1->setAccessibleName("Neighbours");
    m_CheckListBox1->setFixedSize(121, 81);
    auto* label16z = makeLink(panel, caption("Label16z"));

    // Row 0 holds the explanation across both columns, and row 1 the heading. Row 2 has the list
    // on the left and "Next one" at the bottom right. Column 1 and row 2 take the spare space.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 0, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(label3z, 0, 0, 1, 2);
    grid->addWidget(m_Label13z, 1, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_CheckListBox1, 2, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(label16z, 2, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    connect(label16z, &LinkLabel::clicked, this, &AreasPage::Label16zClick);
}

void AreasPage::FormShow()
{
    m_session.mainWindowShown();
}

void AreasPage::showEditor()
{
    const areas::AreaCapture& capture = m_editor.capture();
    // The first point is drawn green and the second red; each marker is shown or hidden together
    // with its flag.
    for (const PointId p : {PointId::First, PointId::Second}) {
        QWidget* marker = p == PointId::First ? m_gruen : m_rot;
        QWidget* flag = p == PointId::First ? m_fg : m_fr;
        place(marker, capture.point(p));
        place(flag, capture.flagFrame(p));
        marker->setVisible(capture.pointShown(p));
        flag->setVisible(capture.pointShown(p));
    }

    // A horizontal bar is its length wide and barThickness tall, and a vertical bar the other way
    // round. Every bar stays hidden while m_barsStale is set, whatever the capture says.
    const auto showBar = [&](QWidget* bar, const areas::Bar& at, bool horizontal) {
        const int thick = areas::barThickness;
        bar->setGeometry(at.pos.x, at.pos.y, horizontal ? at.length : thick, horizontal ? thick : at.length);
        bar->setVisible(capture.barsShown() && !m_barsStale);
    };
    showBar(m_oben, capture.bars().top, true);
    showBar(m_unten, capture.bars().bottom, true);
    showBar(m_links, capture.bars().left, false);
    showBar(m_rechts, capture.bars().right, false);

    // A control that is disabled or hidden while it has the focus hands it on along the
    // Tab order, which ends in the area list: the list would then swallow the keys 4, 6,
    // 8 and 5. So the window's rules enable the links before they disable others, and
    // focus that would drift goes to the area command the user needs next.
    QWidget* const focused = QApplication::focusWidget();
    // Taken before the signal, because the window's rules may disable or hide the focused control
    // while they handle it.
    const bool focusHere = focused && isAncestorOf(focused);
    emit usableChanged();
    if (focusHere && !(focused->isVisible() && focused->isEnabled()))
        focusNextCommand();

    // Entries keep their place and selection; a changed area changes its entry, a
    // removed one takes the last entry away.
    const auto& entries = m_editor.recorded().entries();
    // Entries may be longer than the list is wide: the tooltip shows the whole text.
    while (std::size_t(m_ListBox1z->count()) > entries.size())
        delete m_ListBox1z->takeItem(m_ListBox1z->count() - 1);
    // A text is written only when it changed, so the current row and selection stay where they
    // are.
    for (int i = 0; i < m_ListBox1z->count(); ++i) {
        const QString text = fromPath(entries[std::size_t(i)]);
        if (m_ListBox1z->item(i)->text() != text) {
            m_ListBox1z->item(i)->setText(text);
            m_ListBox1z->item(i)->setToolTip(text);
        }
    }
    // New areas are appended below the existing entries.
    for (auto i = std::size_t(m_ListBox1z->count()); i < entries.size(); ++i) {
        auto* item = new QListWidgetItem(fromPath(entries[i]), m_ListBox1z);
        item->setToolTip(item->text());
    }
    const auto& candidates = m_editor.walk().candidates();
    // The check list only grows here. The loop below sets a state for each candidate, which needs
    // an item at every index under candidates.size().
    for (auto i = std::size_t(m_CheckListBox1->count()); i < candidates.size(); ++i) {
        auto* item = new QListWidgetItem(fromPath(candidates[i].text), m_CheckListBox1);
        item->setToolTip(item->text());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    // The ticks follow the walk's candidates on every call, so a tick the session did not keep is
    // cleared.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        m_CheckListBox1->item(int(i))->setCheckState(candidates[i].ticked ? Qt::Checked : Qt::Unchecked);
    // The heading names the area the walk is at.
    m_Label13z->setText(fromPath(m_editor.walk().heading()));
    // Redraws the map layers and the edit panel from the same state.
    showLayers();
}

void AreasPage::focusNextCommand()
{
    // The first enabled link, in this order, takes the focus.
    for (QWidget* link : {m_Label1z, m_Label2z, m_Label8z}) {
        if (link->isEnabled()) {
            link->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void AreasPage::Label10zClick()
{
    // An empty result means the dialog was cancelled.
    const std::optional<QString> file = m_prompts.openPicture(this, "OpenPictureDialog1");
    if (!file)
        return;
    try {
        // If reading or scaling fails, the error is shown and the previous picture and
        // m_userPicture stay as they were. Both are set only after readScaledPicture returns.
        m_e->setPicture(readScaledPicture(*file, mapFrame));
        // From now on showLevelPicture leaves the frame alone, even when the level changes.
        m_userPicture = true;
        m_pictureCaption->setText("Picture: " + QFileInfo(*file).fileName());
        // The grid layer depends on whether the frame has a picture, so the layers are rebuilt.
        showLayers();
    } catch (const StepError& e) {
        m_prompts.error(this, fromPath(e.what()));
    }
}

void AreasPage::Label1zClick()
{
    m_session.beginArea();
    showEditor();
}

void AreasPage::Label2zClick()
{
    m_session.applyFirstPoint();
    showEditor();
}

void AreasPage::Label8zClick()
{
    // Read before applyArea changes the capture. It tells a failed apply of two placed points
    // apart from a click when there was nothing to apply.
    const bool usable = m_editor.capture().canApplyArea();
    const auto rect = m_session.applyArea();
    if (rect) {
        // Kept for the window's next paint. update() schedules that repaint, in which eventFilter
        // draws the rectangle once.
        m_surfaceRect = rect;
        m_barsStale = false;
        window()->update();
    } else if (usable && !m_editor.capture().propertiesShown()) {
        // The bars would still frame the last area (or nothing): they stay hidden until
        // an area is framed.
        m_barsStale = true;
    }
    showEditor();
    // The panel moves only when an area was framed; otherwise a usable apply explains why nothing
    // was framed.
    if (rect) {
        placeAreaPanel(*rect);
    } else if (usable) {
        m_prompts.message(this,
                          "The two points lie in one row or column, so they mark no area. Move the red point, "
                          "then apply the area again.");
    }
}

// Two spots are tried: the top-left and the top-right of the picture, each 10 pixels in from its
// side and 4 down. framed grows by barThickness to the right and bottom, so the bars along those
// edges count as part of the area.
void AreasPage::placeAreaPanel(const areas::SurfaceRect& area)
{
    // On the side of the picture away from the area, so the panel does not hide it.
    const QRect framed = QRect(QPoint(area.corner1.x, area.corner1.y), QPoint(area.corner2.x, area.corner2.y))
                             .normalized()
                             .adjusted(0, 0, areas::barThickness, areas::barThickness);
    const QRect left(QPoint(10, 4), m_areafert->size());
    const QRect right(QPoint(mapFrame.width() - m_areafert->width() - 10, 4), m_areafert->size());
    const auto covered = [&](const QRect& panel) {
        const QRect both = panel.intersected(framed);
        return both.isEmpty() ? 0 : both.width() * both.height();
    };
    // The spot covering fewer pixels wins, and the left one wins a tie. With a 200-pixel-wide
    // panel, an area framed from x 300 to 450 overlaps only the right spot (x 302 to 501), so the
    // panel goes left.
    m_areafert->move(covered(left) <= covered(right) ? left.topLeft() : right.topLeft());
}

void AreasPage::Label9zClick()
{
    try {
        // The panel's properties go to the session. The editor is shown again even when recording
        // fails, so the page matches what the session kept.
        m_session.recordArea(m_areafert->properties());
    } catch (const StepError& e) {
        m_prompts.error(this, fromPath(e.what()));
    }
    showEditor();
}

void AreasPage::move(Direction direction)
{
    try {
        // The step text is handed over as it stands for the session to read. Any StepError it
        // raises is shown before the editor is redrawn.
        m_session.moveAreaPoint(direction, toPath(m_Edit1z->text()));
    } catch (const StepError& e) {
        m_prompts.error(this, fromPath(e.what()));
    }
    showEditor();
}

void AreasPage::Label4zClick()
{
    move(Direction::Left);
}
void AreasPage::Label5zClick()
{
    move(Direction::Right);
}
void AreasPage::Label6zClick()
{
    move(Direction::Up);
}
void AreasPage::Label7zClick()
{
    move(Direction::Down);
}
// The hidden buttons take the same four moves as the links above.
void AreasPage::BitBtn1Click()
{
    move(Direction::Left);
}
void AreasPage::BitBtn2Click()
{
    move(Direction::Right);
}
void AreasPage::BitBtn3Click()
{
    move(Direction::Up);
}
void AreasPage::BitBtn4Click()
{
    move(Direction::Down);
}

void AreasPage::RadioButton1Click()
{
    // Only records the choice; the window reads it through movesByLinks when usableChanged
    // arrives.
    m_movesByLinks = true;
    emit usableChanged();
}

void AreasPage::RadioButton2Click()
{
    m_movesByLinks = false;
    emit usableChanged();
}

void AreasPage::Image2zClick()
{
    // Opens the walk; showEditor then fills the check list and heading from the walk's candidates.
    m_session.openNeighbourWalk();
    showEditor();
}

void AreasPage::Label16zClick()
{
    // One entry per item, in list order, which showEditor keeps equal to the candidates' order.
    std::vector<bool> ticked;
    for (int i = 0; i < m_CheckListBox1->count(); ++i)
        ticked.push_back(m_CheckListBox1->item(i)->checkState() == Qt::Checked);
    areas::WalkStep step;
    try {
        step = m_session.walkNext(ticked);
    } catch (const StepError& e) {
        // The page is redrawn before the error box opens, so it shows the session's state behind
        // the dialog.
        showEditor();
        m_prompts.error(this, fromPath(e.what()));
        return;
    }
    showEditor();
    // Any other outcome needs nothing beyond the redraw above.
    if (step.next != areas::WalkNext::ScriptWritten)
        return;
    // Only after the script is written: the message, then the shell opens the file in its working
    // folder, then areasFinished.
    m_prompts.message(this, areas::scriptWrittenMessage);
    m_prompts.shellOpen(step.fileName, step.workingFolder);
    emit areasFinished();
}

bool AreasPage::keyMove(const QKeyEvent* event)
{
    // Shift is not in the mask, so a shifted digit still counts. Ctrl+4, for example, returns
    // false and is left to others.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The digit row and the keypad with Num Lock on give the same keys.
    switch (event->key()) {
    case Qt::Key_4: BitBtn1Click(); return true;
    case Qt::Key_6: BitBtn2Click(); return true;
    case Qt::Key_8: BitBtn3Click(); return true;
    case Qt::Key_5: BitBtn4Click(); return true;
    default: return false;
    }
}

void AreasPage::showEvent(QShowEvent* event)
{
    TabPage::showEvent(event);
    // Read on every show, because the session's folders can change while the page is hidden;
    // readLevel returns early when nothing changed.
    readLevel();
    showLayers();
    // Installed once, and only when the page sits inside another window, whose key and paint
    // events it needs.
    if (!m_watchingWindow && window() != this) {
        window()->installEventFilter(this);
        m_watchingWindow = true;
    }
}

bool AreasPage::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other object pass untouched.
    if (watched != window())
        return false;
    if (event->type() == QEvent::KeyPress) {
        // A key reaches the window when no control on its way took it: a line edit or
        // a list takes digits, buttons and links do not.
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the page on show moves points, so the digits do nothing while another tab page is
        // up.
        if (isVisible() && isEnabled() && keyMove(key)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::Paint && m_surfaceRect) {
        // On the window's background, beneath the tab pages; the next repaint
        // covers it again.
        QPainter painter(window());
        painter.setPen(penColour(m_surfaceRect->penColour));
        painter.setBrush(Qt::NoBrush);
        const areas::Pixel a = m_surfaceRect->corner1;
        const areas::Pixel b = m_surfaceRect->corner2;
        // A QRect from two corners spans both corner pixels, and drawRect with a one-pixel pen
        // reaches one pixel further. Shrinking by one puts the outline on the corner pixels:
        // corners at x 10 and 20 give an outline from 10 to 20.
        painter.drawRect(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized().adjusted(0, 0, -1, -1));
        // Forgotten after one paint, so later repaints do not draw it again.
        m_surfaceRect.reset();
    }
    return false;
}

}  // namespace tarvelon::app
