#pragma once
// The Tags tab: named positions of cell 1 kept in the project's settings of
// the cell, listed and edited in a grid, added from typed coordinates or at
// the pressed point, gone to, deleted, measured against each other, and
// drawn over the layout.
#include <QObject>
#include <string>
#include <vector>

#include "layout_window/window_face.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace TD::Lithoscan {

class TagsTab : public WindowTab {
public:
    // Builds the tab's controls on `page`; FillTagGrid lists the tags once
    // the window has its cells.
    TagsTab(WindowFace& face, QWidget* page);

    // Cell 1's tags in the current project (looked up anew every time).
    std::vector<CellParams::Tag>& CellTags();
    void FillTagGrid();
    void UpdateTagDistance();
    void DrawTags(platform::TCanvas* canvas);
    void AddTagBtnClick();
    // The view's "Set Tag": a tag at the pressed point.
    void SetTag1Click();
    void TagRBClick();
    bool TagGridSelectCell(int column, int row) const;
    void Gotoselectedtag1Click();
    void Deleteselectedtag1Click();
    void Deletealltags1Click();
    void ComboBox1Change();
    void TagGridSetEditText(int column, int row, const std::string& value);
    void TagGridExit();
    // The label of tag `index` by the display buttons.
    std::string TagLabel(std::size_t index, const CellParams::Tag& tag) const;

    // A press on the view fills the position edits.
    void PressedAt(const Point& layout_point) override;
    // Tags are drawn unless "don't show tags" is chosen.
    void AddToRequest(RenderRequest& request) const override;
    void DrawOverlay(platform::TCanvas* canvas, const RenderRequest& request) override;

    // ---- the controls ------------------------------------------------------
    QTableWidget* tagGrid() const { return TagGrid; }
    QLineEdit* xTagEdit() const { return XTagEdit; }
    QLineEdit* yTagEdit() const { return YTagEdit; }
    QLineEdit* nameEdit() const { return NameEdit; }
    QPushButton* addTagBtn() const { return AddTagBtn; }
    QRadioButton* tagStrRB() const { return TagStrRB; }
    QRadioButton* tagNumRB() const { return TagNumRB; }
    QRadioButton* tagCoordRB() const { return TagCoordRB; }
    QRadioButton* tagDontRB() const { return TagDontRB; }
    QComboBox* comboBox1() const { return ComboBox1; }
    QComboBox* comboBox2() const { return ComboBox2; }
    QLabel* dxText() const { return dXText; }
    QLabel* dyText() const { return dYText; }
    QLabel* diagonalText() const { return DiagonalText; }
    QLabel* angleText() const { return AngleText; }

private:
    // Cell 1 is shown and its file is in the project: its tags can be read.
    bool TagsReadable() const;

    WindowFace& window;
    QTableWidget* TagGrid;
    QLineEdit *XTagEdit, *YTagEdit, *NameEdit;
    QPushButton* AddTagBtn;
    QRadioButton *TagStrRB, *TagNumRB, *TagCoordRB, *TagDontRB;
    QComboBox *ComboBox1, *ComboBox2;
    QLabel *dXText, *dYText, *DiagonalText, *AngleText;
    QMenu* TagsMenu;
    QAction *Gotoselectedtag1, *Deleteselectedtag1, *Deletealltags1;
    // The context of the tab's handlers: they end with the tab, before its
    // controls go with the window (which moves the focus as it dies).
    QObject events_;
};

} // namespace TD::Lithoscan
