#pragma once

#include "areas/AreaProperties.h"

#include <QGroupBox>
#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace tarvelon::app {

// An area's properties as the user gives them: name, priority, vehicles, kinds and side,
// made from the tables of areas/AreaProperties.h. The capture opens it as "Area
// fertigstellen" with the controls' own names (Edit2z, leicht, basis, Team1, ...); the
// editing of a recorded area as "Selected area" with names that begin "AreaEdit". The
// owner adds its own controls to layout() below them.
class AreaPropertiesPanel : public QGroupBox {
    Q_OBJECT
public:
    enum class Use { Capture, Edit };

    AreaPropertiesPanel(Use use, QWidget* parent);

    // The controls' values over base, which keeps what the panel does not show.
    areas::AreaProperties properties(areas::AreaProperties base = {}) const;
    // Shows a recorded area's values.
    void setProperties(const areas::AreaProperties& properties, std::int32_t priority);

    QVBoxLayout* column() const { return m_column; }

    // A control of the panel as it is built for a use: its object name, its caption (an
    // edit's text at start) and its hint.
    struct Control {
        QString name;
        QString caption;
        QString hint;
    };
    // The group box itself first, then its controls from top to bottom.
    static std::vector<Control> controls(Use use);

private:
    QVBoxLayout* m_column = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_priority = nullptr;
    // In the order of the panel's tables (vehicleBoxes, kindBoxes, sideOptions).
    std::vector<QCheckBox*> m_vehicles;
    std::vector<QCheckBox*> m_kinds;
    std::vector<QRadioButton*> m_sides;
};

}  // namespace tarvelon::app
