#pragma once
// The one way tests reach the layout window's controls, which the window
// keeps private: probe(window).ShowTextCB is the window's ShowTextCB. Each
// member is a reference to the window's own member, so a test reads and
// sets exactly what the handlers see.
#include "layout_window/layout_form.h"

struct LayoutFormProbe {
    explicit LayoutFormProbe(TLayoutForm& window) : w(window) {}

    TLayoutForm& w;
#define LAYOUT_FORM_PROBE(name) decltype(TLayoutForm::name)& name = w.name;
    LAYOUT_FORM_PROBE(BackwardBtn)
    LAYOUT_FORM_PROBE(BlinkTimer)
    LAYOUT_FORM_PROBE(CollapseBtn)
    LAYOUT_FORM_PROBE(DepthEdit)
    LAYOUT_FORM_PROBE(DrawTimer)
    LAYOUT_FORM_PROBE(ExpandBtn)
    LAYOUT_FORM_PROBE(ExportSheet)
    LAYOUT_FORM_PROBE(ExtractionSheet)
    LAYOUT_FORM_PROBE(FlatAllBtn)
    LAYOUT_FORM_PROBE(ForwardBtn)
    LAYOUT_FORM_PROBE(HatchedBtn)
    LAYOUT_FORM_PROBE(HorzBar)
    LAYOUT_FORM_PROBE(InvertSB)
    LAYOUT_FORM_PROBE(LayoutBox)
    LAYOUT_FORM_PROBE(MaxHierDepth)
    LAYOUT_FORM_PROBE(OutlineBtn)
    LAYOUT_FORM_PROBE(PageControl1)
    LAYOUT_FORM_PROBE(PanBtn)
    LAYOUT_FORM_PROBE(Panel4)
    LAYOUT_FORM_PROBE(SelectBtn)
    LAYOUT_FORM_PROBE(SetMarker11)
    LAYOUT_FORM_PROBE(SetMarker21)
    LAYOUT_FORM_PROBE(SolidBtn)
    LAYOUT_FORM_PROBE(TabSheet2)
    LAYOUT_FORM_PROBE(TabSheet5)
    LAYOUT_FORM_PROBE(TabSheet7)
    LAYOUT_FORM_PROBE(ThreeDSheet)
    LAYOUT_FORM_PROBE(VertBar)
    LAYOUT_FORM_PROBE(ZoomFitBtn)
    LAYOUT_FORM_PROBE(ZoomInBtn)
    LAYOUT_FORM_PROBE(ZoomRectBtn)
#undef LAYOUT_FORM_PROBE
};

inline LayoutFormProbe probe(TLayoutForm& window)
{
    return LayoutFormProbe(window);
}

// Controls are reached the same way from a window a test holds as const.
inline LayoutFormProbe probe(const TLayoutForm& window)
{
    return LayoutFormProbe(const_cast<TLayoutForm&>(window));
}
