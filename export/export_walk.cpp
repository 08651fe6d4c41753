/*
 * Compiles, once, the hierarchy walks and work-item types that export_walk.h declares, and
 * supplies the layer lookup they use. export_layer maps a layer key to the LayerIterator the
 * exporter stored before its walk began. A key without an entry throws NoSuchLayer, and the
 * export's handler for std::exception turns that into its error text.
 */
#include "export/export_walk.h"

namespace TD::Lithoscan {

LayerIterator& export_layer(GdsExport& exporter, unsigned key)
{
    // find rather than operator[], so an unknown key throws instead of inserting a default
    // iterator into the map.
    const auto found = exporter.layer_iterators.find(key);
    if (found == exporter.layer_iterators.end())
        throw NoSuchLayer();
    return found->second;
}

// The definitions behind the header's extern template declarations: every file that includes
// export_walk.h links against these two instead of compiling the walks itself.
template void Cell::walk<GdsExport*>(GdsExport*, const Rect&, const LayerSet&, unsigned, unsigned, unsigned) const;
template void Cell::walk_texts<GdsExport*>(GdsExport*, const Rect&, const LayerSet&, int, unsigned) const;

} // namespace TD::Lithoscan

// The six work items a walk with a budget of 2 or more binds.
template class TD::util::MemberFunction<const TD::Lithoscan::Cell, void, TD::Lithoscan::GdsExport*,
                                        const TD::Lithoscan::Rect&, const TD::Lithoscan::LayerSet&,
                                        TD::Lithoscan::InstanceArgs>;
// Each work item is instantiated in full here, one cell item and one layer item per cell-level
// output, so the walk can bind any of them when it is given a larger budget.
template class TD::util::MemberFunction<const TD::Lithoscan::Layer, void, TD::Lithoscan::LayerIterator,
                                        const TD::Lithoscan::Rect&, unsigned>;
template class TD::util::MemberFunction<const TD::Lithoscan::Cell, void, TD::Lithoscan::ExportOffsetOutput,
                                        const TD::Lithoscan::Rect&, const TD::Lithoscan::LayerSet&,
                                        TD::Lithoscan::InstanceArgs>;
template class TD::util::MemberFunction<const TD::Lithoscan::Layer, void, TD::Lithoscan::ExportOffsetLayerOutput,
                                        const TD::Lithoscan::Rect&, unsigned>;
template class TD::util::MemberFunction<const TD::Lithoscan::Cell, void, TD::Lithoscan::ExportTransformOutput,
                                        const TD::Lithoscan::Rect&, const TD::Lithoscan::LayerSet&,
                                        TD::Lithoscan::InstanceArgs>;
template class TD::util::MemberFunction<const TD::Lithoscan::Layer, void, TD::Lithoscan::ExportTransformLayerOutput,
                                        const TD::Lithoscan::Rect&, unsigned>;
