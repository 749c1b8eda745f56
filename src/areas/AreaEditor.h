#pragma once

#include "lines/LineList.h"
#include "project/MapProject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The strategic area editor of the tab "(2) Areas": two points on the 512 x 512 map
// picture, the capture of one area at a time, its properties turned into script lines,
// and the neighbour walk that writes the strategic areas script.
//
// The window keeps no state of its own: it reads its controls, calls one operation,
// then shows what the getters say (positions, visibility, enabling, lists, texts).
namespace tarvelon::areas {

// A position on the tab page, which is also the pixel position on the picture.
struct Pixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Pixel&) const = default;
};

enum class PointId { First, Second };            // gruen + fg, rot + fr
enum class Direction { Left, Right, Up, Down };  // Label4z/BitBtn1 ... Label7z/BitBtn4

enum class CaptureState {
    Idle,            // "New Strategic - Area" enabled
    PlacingFirst,    // "Apply the current point" enabled
    PlacingSecond,   // "Apply the current area" enabled
    PropertiesOpen,  // "Apply the current area" enabled, panel "Area fertigstellen" shown
};

// One green bar of the area frame: 5 pixels thick, `length` long. oben and unten are
// horizontal, links and rechts vertical.
struct Bar {
    Pixel pos;
    std::int32_t length = 0;
    bool operator==(const Bar&) const = default;
};
inline constexpr std::int32_t barThickness = 5;

// What "Apply the current area" asks the window to draw on its own surface (not the
// picture; gone at the next repaint): a rectangle with these corners in window
// coordinates. penColour: lowest byte red, next byte green, third byte blue.
struct SurfaceRect {
    Pixel corner1;  // the first point
    Pixel corner2;  // the second point
    std::uint32_t penColour = 0;
};

enum class Side { None, Team1, Team2, Neutral };

// The controls of the panel "Area fertigstellen" as "OK" reads them.
struct AreaProperties {
    std::string edit2z;      // name, taken exactly as typed
    std::string edit3z;      // priority text
    bool leicht = false;     // "light vehicles"
    bool schwer = false;     // "heavy vehicles"
    bool basis = false;      // "Base"
    bool cp = false;         // "ControlPoint"
    bool strong = false;     // "Struggling Point"
    bool air = false;        // "Airfield"
    bool flanke = false;     // "Flank (over the borders)"
    bool center = false;     // "Center"
    Side side = Side::None;  // Team1, Team2, Neutral
};

struct Candidate {  // an entry of CheckListBox1
    std::string text;
    bool ticked = false;
    bool operator==(const Candidate&) const = default;
};

enum class WalkNext {
    Nothing,        // another area is pending, or nothing was to be done
    ScriptWritten,  // show scriptWrittenMessage, open the file, bring tab t4 forward
};

struct WalkStep {
    WalkNext next = WalkNext::Nothing;
    // Set with ScriptWritten: what the shell "open" gets.
    std::string fileName;       // "StrategicAreas.con"
    std::string workingFolder;  // mapFolder + "AI/"
};

inline constexpr char enterValidName[] = "Enter a valid name";
inline constexpr char chooseSide[] = "Choose whose control the area is under: Team 1, Team2 or Neutral";
inline constexpr char scriptWrittenMessage[] = "Change something if you want to.";

// A point further than this from the picture's origin is refused: beyond it the world
// coordinates and the frame bars would no longer fit 32 bits.
inline constexpr std::int32_t pointReach = 100'000'000;

// Start positions of the markers; each flag frame lies flagOffset up and left.
inline constexpr Pixel firstPointStart{304, 264};
inline constexpr Pixel secondPointStart{341, 264};
inline constexpr Pixel flagOffset{24, 48};

class AreaEditor {
public:
    AreaEditor();

    // The main window is shown at start-up: the moves act on the second point from now.
    void mainWindowShown();

    // Label4z..Label7z and the keys 4, 6, 8, 5: moves the active point and its flag by
    // the step, converted anew at every move. No bounds apart from pointReach. Throws
    // StepError (nothing moves) when the step is not a whole number.
    void move(Direction direction, std::string_view stepText);
    // Puts a point straight at a pixel, with its flag; the same as reaching it by moves.
    void placePoint(PointId point, Pixel at);

    // Label1zClick "New Strategic - Area". Does nothing unless idle.
    void label1z();
    // Label2zClick "Apply the current point". Does nothing unless the first point is
    // being placed.
    void label2z();
    // Label8zClick "Apply the current area": shows the bars; when the points share no
    // row or column, frames the rectangle, takes its world coordinates from worldSize
    // and mapScale, opens the properties panel and returns the rectangle to draw.
    // Nothing (and no change beyond showing the bars) when the points share a row or
    // column; nothing at all while "Apply the current area" is disabled.
    std::optional<SurfaceRect> label8z(const project::MapProject& project);
    // Label9zClick "OK": records the area of the last successful "Apply the current
    // area" and returns to idle. Throws StepError, leaving the panel open and nothing
    // recorded, for an empty name (enterValidName), no side chosen (chooseSide) or a
    // priority that is not a whole number (then areaName has already changed). Does
    // nothing while the panel is hidden.
    void label9z(const AreaProperties& properties);

    // Image2zClick, the banner: opens the neighbour panel and appends the pending names
    // to the candidates, unticked.
    void image2z();
    // Label16zClick "Next one", with the ticks of CheckListBox1 in list order: visits the
    // first pending area; after the last one writes mapFolder + "AI\StrategicAreas.con".
    // With no pending area nothing changes, except that a script whose last write
    // failed is written again. Throws StepError when the script cannot be written.
    // Does nothing while the neighbour panel is hidden.
    WalkStep label16z(const project::MapProject& project, const std::vector<bool>& ticked);

    // Points and flags.
    std::optional<PointId> activePoint() const { return m_activePoint; }
    Pixel point(PointId p) const { return p == PointId::First ? m_first : m_second; }
    Pixel flagFrame(PointId p) const;  // top-left of the 41 x 49 frame
    bool pointShown(PointId p) const { return p == PointId::First ? m_firstShown : m_secondShown; }

    // Capture cycle and the enabling it implies.
    CaptureState captureState() const { return m_state; }
    bool label1zEnabled() const { return m_state == CaptureState::Idle; }
    bool label2zEnabled() const { return m_state == CaptureState::PlacingFirst; }
    bool label8zEnabled() const
    {
        return m_state == CaptureState::PlacingSecond || m_state == CaptureState::PropertiesOpen;
    }
    bool areafertShown() const { return m_state == CaptureState::PropertiesOpen; }
    bool groupBox5zShown() const { return m_neighboursShown; }

    // Area frame.
    bool barsShown() const { return m_barsShown; }
    Bar oben() const { return m_oben; }
    Bar unten() const { return m_unten; }
    Bar links() const { return m_links; }
    Bar rechts() const { return m_rechts; }

    // The area of the last successful "Apply the current area" and the last recorded one.
    std::int32_t areaMinX() const { return m_areaMinX; }
    std::int32_t areaMaxX() const { return m_areaMaxX; }
    std::int32_t areaMinY() const { return m_areaMinY; }
    std::int32_t areaMaxY() const { return m_areaMaxY; }
    double areaCenterX() const { return m_areaCenterX; }
    double areaCenterY() const { return m_areaCenterY; }
    const std::string& areaName() const { return m_areaName; }
    std::int32_t areaPriority() const { return m_areaPriority; }

    // Lists and texts.
    const std::vector<std::string>& listBox1z() const { return m_listBox1z; }
    const std::vector<Candidate>& checkListBox1() const { return m_checkListBox1; }
    const std::string& label13z() const { return m_label13z; }
    const lines::LineList& memo1z() const { return m_memo1z; }
    const lines::LineList& memo2z() const { return m_memo2z; }
    const lines::LineList& params() const { return m_params; }
    const lines::LineList& vparams() const { return m_vparams; }
    const lines::LineList& sides() const { return m_sides; }
    const lines::LineList& aread() const { return m_aread; }
    const lines::LineList& memo3z() const { return m_memo3z; }
    const lines::LineList& tempm() const { return m_tempm; }

private:
    void setPoint(PointId p, Pixel at);
    WalkStep writeScript(const project::MapProject& project);

    std::optional<PointId> m_activePoint;
    Pixel m_first = firstPointStart;
    Pixel m_second = secondPointStart;
    bool m_firstShown = true;
    bool m_secondShown = true;
    CaptureState m_state = CaptureState::Idle;
    bool m_neighboursShown = false;

    bool m_barsShown = false;
    Bar m_oben;
    Bar m_unten;
    Bar m_links;
    Bar m_rechts;

    std::int32_t m_areaMinX = 0;
    std::int32_t m_areaMaxX = 0;
    std::int32_t m_areaMinY = 0;
    std::int32_t m_areaMaxY = 0;
    double m_areaCenterX = 0;
    double m_areaCenterY = 0;
    std::string m_areaName;
    std::int32_t m_areaPriority = 0;

    std::vector<std::string> m_listBox1z;
    std::vector<Candidate> m_checkListBox1;
    std::string m_label13z = "Area";
    lines::LineList m_memo1z;
    lines::LineList m_memo2z;
    lines::LineList m_params;
    lines::LineList m_vparams;
    lines::LineList m_sides;
    lines::LineList m_aread;
    lines::LineList m_memo3z;
    lines::LineList m_tempm;

    // Pen colours for the surface rectangle: a fixed start, so every run draws the
    // same sequence.
    std::uint32_t m_penSeed = 0;
    bool m_scriptWriteFailed = false;
};

}  // namespace tarvelon::areas
