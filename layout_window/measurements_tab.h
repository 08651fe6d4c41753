#pragma once
// The Measurements tab: two markers placed from the layout box's pop-up
// menu, each snapping by its own mode, the readout of their distance and
// angle in the chosen unit (which also governs the status bar's lengths),
// going to a marker, and the drawing of both markers.
#include <QObject>
#include <string>

#include "layout_window/window_face.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace TD::Lithoscan {

class MeasurementsTab : public WindowTab {
public:
    // Builds the tab's controls on `page`.
    MeasurementsTab(WindowFace& face, QWidget* page);

    // The chosen unit's name, and a length of the layout in it.
    std::string UnitName() const;
    std::string FormatLength(int value, const char* pattern) const;
    void DrawMarkers(platform::TCanvas* canvas);
    // The view's "Set Marker 1" and "Set Marker 2": the marker at the
    // pressed point, snapped.
    void SetMarker11Click();
    void SetMarker21Click();
    void Edge1RBClick();
    void Edge2RBClick();
    void Marker1SBClick();
    void Marker2SBClick();
    void UnitsClick();
    void SnapMarker(int n);
    void UpdateMeasurements();
    Point MarkerPosition(int n) const;

    void DrawOverlay(platform::TCanvas* canvas, const RenderRequest& request) override;

    // ---- the controls ------------------------------------------------------
    QRadioButton* dbuRB() const { return DbuRB; }
    QRadioButton* nmRB() const { return NmRB; }
    QRadioButton* umRB() const { return UmRB; }
    QRadioButton* mmRB() const { return MmRB; }
    QLineEdit* marker1XEdit() const { return Marker1XEdit; }
    QLineEdit* marker1YEdit() const { return Marker1YEdit; }
    QLineEdit* marker2XEdit() const { return Marker2XEdit; }
    QLineEdit* marker2YEdit() const { return Marker2YEdit; }
    QRadioButton* edge1RB() const { return Edge1RB; }
    QRadioButton* vertice1RB() const { return Vertice1RB; }
    QRadioButton* grid1RB() const { return Grid1RB; }
    QRadioButton* free1RB() const { return Free1RB; }
    QRadioButton* edge2RB() const { return Edge2RB; }
    QRadioButton* vertice2RB() const { return Vertice2RB; }
    QRadioButton* grid2RB() const { return Grid2RB; }
    QRadioButton* free2RB() const { return Free2RB; }
    QLabel* mdxLabel() const { return MdxLabel; }
    QLabel* mdyLabel() const { return MdyLabel; }
    QLabel* mdistLabel() const { return MdistLabel; }
    QLabel* mangleLabel() const { return MangleLabel; }
    QToolButton* marker1SB() const { return Marker1SB; }
    QToolButton* marker2SB() const { return Marker2SB; }

private:
    // The controls of marker `n`.
    struct MarkerControls {
        QLineEdit* x;
        QLineEdit* y;
        QRadioButton* edge;
        QRadioButton* vertex;
        QRadioButton* grid;
    };
    MarkerControls Marker(int n) const;
    // Layout units per chosen unit.
    long double UnitFactor() const;

    WindowFace& window;
    QRadioButton *DbuRB, *NmRB, *UmRB, *MmRB;
    QLineEdit *Marker1XEdit, *Marker1YEdit, *Marker2XEdit, *Marker2YEdit;
    QRadioButton *Edge1RB, *Vertice1RB, *Grid1RB, *Free1RB, *Edge2RB, *Vertice2RB, *Grid2RB, *Free2RB;
    QLabel *MdxLabel, *MdyLabel, *MdistLabel, *MangleLabel;
    QToolButton *Marker1SB, *Marker2SB;
    // The context of the tab's handlers: they end with the tab.
    QObject events_;
};

} // namespace TD::Lithoscan
