/*
 * Builds one group box of area property controls for either the capture or the editing, from
 * static tables whose rows each tie an AreaProperties member to the controls' object names for
 * both uses. The constructor makes the controls in table order into m_vehicles, m_kinds and
 * m_sides. properties() and setProperties() then walk those vectors with the same index as the
 * tables, so vectors and tables must stay in step. controls() lists the same names and texts
 * through eachControl, which follows the constructor's order without building any widget.
 */
#include "app/AreaPropertiesPanel.h"

#include "app/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace tarvelon::app {

namespace {

using areas::AreaProperties;
using Use = AreaPropertiesPanel::Use;

// A control's object name in the capture and in the editing.
struct Names {
    const char* capture;
    const char* edit;
    // Use::Capture gets the capture name and any other use the edit name.
    const char* of(Use use) const { return use == Use::Capture ? capture : edit; }
};

// The group box's object name, title and geometry for one use; the constructor applies the one its
// use selects.
struct Look {
    const char* name;
    const char* title;
    QRect geometry;
};
const Look captureLook = {"areafert", "Area fertigstellen", {10, 4, 161, 345}};
const Look editLook = {"GroupBoxAreaEdit", "Selected area", {0, 0, 170, 505}};

// The capture starts with a prompt in each edit and names the groups in bold headings;
// the editing labels each edit and shows the values of the area picked.
struct EditField {
    Names names;
    const char* prompt;
    const char* hint;
    const char* accessibleName;
    // The editing's label above the edit.
    const char* labelName;
    const char* labelText;
};
// The prompt and hint reach the edit only in the capture; the accessible name is set in both uses
// and the label only in the editing.
const EditField nameField = {.names = {"Edit2z", "AreaEditName"},
                             .prompt = "Your area - name here",
                             .hint = "Wie heißt deine Area ?",
                             .accessibleName = "Area name",
                             .labelName = "AreaEditNameLabel",
                             .labelText = "Name"};
const EditField priorityField = {.names = {"Edit3z", "AreaEditPriority"},
                                 .prompt = "Priority (from 1 - 200)",
                                 .hint = "Wie wichtig ist das viech ? (Orientierung: unwichtig 10, wichtig 150)",
                                 .accessibleName = "Priority",
                                 .labelName = "AreaEditPriorityLabel",
                                 .labelText = "Priority"};

struct Heading {
    const char* name;
    const char* text;
};
const Heading vehiclesHeading = {"Label11z", "The area features:"};
const Heading kindsHeading = {"Label14z", "What kind of area  ?"};
const Heading sidesHeading = {"Label12z", "Whose control"};

struct VehicleBox {
    // The member pointer is both the bool that properties() and setProperties() read and write and
    // the key vehicleKind uses to find caption and hint.
    bool AreaProperties::*allowed;
    Names names;
};
constexpr VehicleBox vehicleBoxes[] = {
    {&AreaProperties::lightVehicles, {"leicht", "AreaEditLight"}},
    {&AreaProperties::heavyVehicles, {"schwer", "AreaEditHeavy"}},
};

// In the panel's order; the capture sets them out in a grid.
struct KindBox {
    bool AreaProperties::*ticked;
    Names names;
    int row;
    int column;
    int columns;
};
// row, column and columns place a box in the capture's grid: strugglingPoint at row 2, column 0
// spans 2 columns, so it fills the whole row under airfield and center. The editing ignores them
// and stacks the boxes in this order.
constexpr KindBox kindBoxes[] = {
    {&AreaProperties::base, {"basis", "AreaEditBase"}, 0, 0, 1},
    {&AreaProperties::controlPoint, {"cp", "AreaEditControlPoint"}, 0, 1, 1},
    {&AreaProperties::airfield, {"air", "AreaEditAirfield"}, 1, 0, 1},
    {&AreaProperties::center, {"center", "AreaEditCenter"}, 1, 1, 1},
    {&AreaProperties::strugglingPoint, {"strong", "AreaEditStrong"}, 2, 0, 2},
    {&AreaProperties::flank, {"Flanke", "AreaEditFlank"}, 3, 0, 2},
};

struct SideOption {
    areas::Side side;
    Names names;
};
// A button's index in m_sides is its row here, so properties() maps the checked button back to its
// side by position.
constexpr SideOption sideOptions[] = {
    {areas::Side::Team1, {"Team1", "AreaEditTeam1"}},
    {areas::Side::Team2, {"Team2", "AreaEditTeam2"}},
    {areas::Side::Neutral, {"Neutral", "AreaEditNeutral"}},
};

// Adding a row to one of areas' tables without a row here stops the build; the counts match, but
// each pointer must still be one of those tables'.
static_assert(std::size(vehicleBoxes) == std::size(areas::vehicleKinds));
static_assert(std::size(kindBoxes) == std::size(areas::areaKinds));
static_assert(std::size(sideOptions) == std::size(areas::sideChoices));

const areas::VehicleKind& vehicleKind(bool AreaProperties::*allowed)
{
    // The find result is dereferenced without an end check, so every pointer in vehicleBoxes has
    // to appear in areas::vehicleKinds.
    return *std::find_if(std::begin(areas::vehicleKinds), std::end(areas::vehicleKinds),
                         [&](const areas::VehicleKind& v) { return v.allowed == allowed; });
}

const areas::AreaKind& areaKind(bool AreaProperties::*ticked)
{
    return *std::find_if(std::begin(areas::areaKinds), std::end(areas::areaKinds),
                         [&](const areas::AreaKind& k) { return k.ticked == ticked; });
}

// The texts of each control for a use, in the panel's order; the constructor builds
// from the same.
template <class Visit>
void eachControl(Use use, Visit&& visit)
{
    // The order must match the constructor's layout: the group box first, then in the editing each
    // label before its edit, and in the capture a bold heading before each group; an absent
    // caption or hint is passed as an empty string.
    const bool capture = use == Use::Capture;
    const Look& look = capture ? captureLook : editLook;
    visit(look.name, look.title, "");
    for (const EditField* field : {&nameField, &priorityField}) {
        if (!capture)
            visit(field->labelName, field->labelText, "");
        // An edit's caption is its starting text, so in the editing it is empty.
        visit(field->names.of(use), capture ? field->prompt : "", capture ? field->hint : "");
    }
    if (capture)
        visit(vehiclesHeading.name, vehiclesHeading.text, "");
    for (const VehicleBox& box : vehicleBoxes) {
        const areas::VehicleKind& kind = vehicleKind(box.allowed);
        visit(box.names.of(use), kind.caption, capture ? kind.hint : "");
    }
    if (capture)
        visit(kindsHeading.name, kindsHeading.text, "");
    for (const KindBox& box : kindBoxes)
        visit(box.names.of(use), areaKind(box.ticked).caption, "");
    if (capture)
        visit(sidesHeading.name, sidesHeading.text, "");
    for (const SideOption& option : sideOptions)
        visit(option.names.of(use), areas::sideChoice(option.side)->caption, "");
}

QLabel* makeHeading(QWidget* parent, const Heading& heading)
{
    QLabel* label = makeLabel(parent, heading.name, heading.text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

// Each name, caption and hint becomes a QString when the Control is built, so the list does not
// point into the tables.
std::vector<AreaPropertiesPanel::Control> AreaPropertiesPanel::controls(Use use)
{
    std::vector<Control> all;
    eachControl(use, [&](const char* name, const char* caption, const char* hint) {
        all.push_back({name, caption, hint});
    });
    return all;
}

AreaPropertiesPanel::AreaPropertiesPanel(Use use, QWidget* parent) : QGroupBox(parent)
{
    const bool capture = use == Use::Capture;
    const Look& look = capture ? captureLook : editLook;
    setObjectName(look.name);
    setTitle(look.title);
    setGeometry(look.geometry);
    setAutoFillBackground(true);

    // Made in the order of the Tab key, the layout below sets them out.
    const auto edit = [&](const EditField& field) {
        // In the editing the edit starts empty; setProperties() fills it later.
        QLineEdit* e = makeEdit(this, field.names.of(use), capture ? field.prompt : "");
        if (capture)
            e->setToolTip(field.hint);
        e->setAccessibleName(field.accessibleName);
        return e;
    };
    m_name = edit(nameField);
    m_priority = edit(priorityField);
    for (const VehicleBox& box : vehicleBoxes) {
        const areas::VehicleKind& kind = vehicleKind(box.allowed);
        m_vehicles.push_back(makeCheckBox(this, box.names.of(use), kind.caption));
        if (capture)
            m_vehicles.back()->setToolTip(kind.hint);
    }
    for (const KindBox& box : kindBoxes)
        m_kinds.push_back(makeCheckBox(this, box.names.of(use), areaKind(box.ticked).caption));
    for (const SideOption& option : sideOptions)
        m_sides.push_back(makeRadioButton(this, option.names.of(use), areas::sideChoice(option.side)->caption));

    // column() hands this layout to the owner, whose own controls then go below the side buttons
    // added last.
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(1);
    m_column->setContentsMargins(6, 0, 6, 3);
    if (capture) {
        m_column->addWidget(m_name);
        m_column->addWidget(m_priority);
        m_column->addSpacing(3);
        m_column->addWidget(makeHeading(this, vehiclesHeading));
        for (QCheckBox* box : m_vehicles)
            m_column->addWidget(box);
        m_column->addSpacing(3);
        m_column->addWidget(makeHeading(this, kindsHeading));
        auto* grid = new QGridLayout;
        grid->setSpacing(1);
        // i indexes both m_kinds and kindBoxes, which holds because the constructor pushed one box
        // per row of kindBoxes in its order.
        for (std::size_t i = 0; i < m_kinds.size(); ++i)
            grid->addWidget(m_kinds[i], kindBoxes[i].row, kindBoxes[i].column, 1, kindBoxes[i].columns);
        m_column->addLayout(grid);
        m_column->addSpacing(3);
        m_column->addWidget(makeHeading(this, sidesHeading));
    } else {
        m_column->addWidget(makeLabel(this, nameField.labelName, nameField.labelText));
        m_column->addWidget(m_name);
        m_column->addWidget(makeLabel(this, priorityField.labelName, priorityField.labelText));
        m_column->addWidget(m_priority);
        for (QCheckBox* box : m_vehicles)
            m_column->addWidget(box);
        for (QCheckBox* box : m_kinds)
            m_column->addWidget(box);
    }
    for (QRadioButton* option : m_sides)
        m_column->addWidget(option);
    // The panel starts hidden; showing it is left to the owner.
    hide();
}

// base is taken by value, and only the fields the panel shows are overwritten, so the rest come
// back as the caller gave them.
areas::AreaProperties AreaPropertiesPanel::properties(areas::AreaProperties base) const
{
    base.name = toPath(m_name->text());
    base.priorityText = toPath(m_priority->text());
    for (std::size_t i = 0; i < m_vehicles.size(); ++i)
        base.*vehicleBoxes[i].allowed = m_vehicles[i]->isChecked();
    for (std::size_t i = 0; i < m_kinds.size(); ++i)
        base.*kindBoxes[i].ticked = m_kinds[i]->isChecked();
    // Reset first so that with no button checked the side is None; were several checked, the last
    // in sideOptions order would win.
    base.side = areas::Side::None;
    for (std::size_t i = 0; i < m_sides.size(); ++i)
        if (m_sides[i]->isChecked())
            base.side = sideOptions[i].side;
    return base;
}

void AreaPropertiesPanel::setProperties(const areas::AreaProperties& p, std::int32_t priority)
{
    m_name->setText(fromPath(p.name));
    // The priority text comes from the priority argument, not from p.priorityText, so a caller
    // passes the number it has worked out.
    m_priority->setText(QString::number(priority));
    for (std::size_t i = 0; i < m_vehicles.size(); ++i)
        m_vehicles[i]->setChecked(p.*vehicleBoxes[i].allowed);
    for (std::size_t i = 0; i < m_kinds.size(); ++i)
        m_kinds[i]->setChecked(p.*kindBoxes[i].ticked);
    for (std::size_t i = 0; i < m_sides.size(); ++i)
        m_sides[i]->setChecked(p.side == sideOptions[i].side);
}

}  // namespace tarvelon::app
