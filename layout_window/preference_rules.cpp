/*
 * Computes which Cells and Text controls are enabled from the states of the three check boxes.
 */
#include "layout_window/preference_rules.h"

namespace TD::Lithoscan {

PreferenceEnables preference_enables(bool show_boxes, bool show_names, bool show_texts)
{
    PreferenceEnables e;
    e.show_names = show_boxes;
    e.cell_font = e.show_names && show_names;
    e.text_font = show_texts;
    e.print_font = show_texts;
    return e;
}

} // namespace TD::Lithoscan
