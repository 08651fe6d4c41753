#pragma once
// The exporter's outputs for the model's hierarchy walk (model/walk.h,
// model/walk_texts.h): at the exported cell the walk's output is the
// GdsExport itself and each layer goes to the LayerIterator stored under its
// key; inside placed cells the model's OffsetIterator and TransformIterator
// carry the placement and wrap a SubscriptIterator<GdsExport*>, which looks
// the key up once per shape. A key without an entry throws NoSuchLayer
// ("no such layer").
//
// The export always walks with threshold 0 and a thread budget of 1, so no
// shape is simplified and no work item is made; the work-item types below
// are what the same walk binds when given a larger budget.
#include <exception>

#include "export/gds_export.h"
#include "model/offset_iterator.h"
#include "model/subscript_iterator.h"
#include "model/transform_iterator.h"
#include "model/walk.h"
#include "model/walk_texts.h"
#include "util/member_function.h"

namespace TD::Lithoscan {

// A shape for a layer the export was not asked for: a fault of the caller.
class NoSuchLayer : public std::exception {
public:
    const char* what() const noexcept override { return "no such layer"; }
};

// The exporter's LayerIterator for key.
LayerIterator& export_layer(GdsExport& exporter, unsigned key);

template <>
struct SubscriptIterator<GdsExport*> {
    GdsExport* inner;
    unsigned key;

    SubscriptIterator(GdsExport* exporter, unsigned k) : inner(exporter), key(k) {}

    template <class Shape>
    void put(const Shape& s) const
    {
        export_layer(*inner, key).put(s);
    }
    template <class Shape>
    void visit(const Shape& s) const
    {
        put(s);
    }
};

// At the exported cell: a copy of the stored LayerIterator.
inline LayerIterator layer_iterator(GdsExport* const& exporter, unsigned key)
{
    return export_layer(*exporter, key);
}

// The three cell-level outputs of the export walk.
using ExportOffsetOutput = OffsetIterator<GdsExport*>;
using ExportTransformOutput = TransformIterator<GdsExport*, Transform>;
// Their layer-level outputs inside placed cells.
using ExportOffsetLayerOutput = OffsetIterator<SubscriptIterator<GdsExport*>>;
using ExportTransformLayerOutput = TransformIterator<SubscriptIterator<GdsExport*>, Transform>;

// The six work items of the export walk: a cell's placements (from
// Cell::walk_instances) and one large layer (Layer::walk), for each of the
// three cell-level outputs.
using ExportCellItem = util::MemberFunction<const Cell, void, GdsExport*, const Rect&, const LayerSet&, InstanceArgs>;
using ExportLayerItem = util::MemberFunction<const Layer, void, LayerIterator, const Rect&, unsigned>;
using ExportOffsetCellItem =
    util::MemberFunction<const Cell, void, ExportOffsetOutput, const Rect&, const LayerSet&, InstanceArgs>;
using ExportOffsetLayerItem = util::MemberFunction<const Layer, void, ExportOffsetLayerOutput, const Rect&, unsigned>;
using ExportTransformCellItem =
    util::MemberFunction<const Cell, void, ExportTransformOutput, const Rect&, const LayerSet&, InstanceArgs>;
using ExportTransformLayerItem =
    util::MemberFunction<const Layer, void, ExportTransformLayerOutput, const Rect&, unsigned>;

// The walks, compiled once in export_walk.cpp.
extern template void Cell::walk<GdsExport*>(GdsExport*, const Rect&, const LayerSet&, unsigned, unsigned,
                                            unsigned) const;
extern template void Cell::walk_texts<GdsExport*>(GdsExport*, const Rect&, const LayerSet&, int, unsigned) const;

} // namespace TD::Lithoscan
