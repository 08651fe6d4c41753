#pragma once
// The outputs through which the hierarchy walks reach the drawing targets.
//
// Shapes: the multi-layer walk (Cell::for_each_shape) runs over a canvas
// map pointer, the map from layer key to that layer's proxy. At a layer of
// the top cell it hands the shapes to a ProxyOutput of the layer's proxy;
// below a placement the offset and transform wrappers hand them, moved or
// mapped, to SubscriptIterator<CanvasMap*>, which finds the layer's proxy
// once when the wrapper is made. The map is only read, so a key missing
// from it draws nothing rather than growing the map. The single-layer and
// frame walks run over a ProxyOutput directly.
//
// Texts and frames travel through the same wrappers with put_text and
// put_outline: a text's anchor is moved, or mapped and moved; a placement
// is composed with the wrapper's offset and matrix, so that below a matrix
// a plain placement becomes a transformed one.
#include <map>

#include "model/cell.h"
#include "model/instance.h"
#include "model/offset_iterator.h"
#include "model/subscript_iterator.h"
#include "model/text_ref.h"
#include "model/transform_iterator.h"
#include "model/walk_geometry.h"
#include "render/canvas_proxy.h"

namespace TD::Lithoscan {

using CanvasMap = std::map<unsigned, CanvasProxy*>;

// One proxy as a walk output; a null proxy draws nothing.
struct ProxyOutput {
    CanvasProxy* proxy = nullptr;

    ProxyOutput() = default;
    explicit ProxyOutput(CanvasProxy* p) : proxy(p) {}

    void visit(const Rect& r) const
    {
        if (proxy)
            proxy->drawRect(r);
    }
    void visit(const Poly& p) const
    {
        if (proxy)
            proxy->drawPolygon(p);
    }
    void visit(const util::Polygon<int, 4>& b) const
    {
        if (proxy)
            proxy->drawPolygon(b);
    }
    // What the level-of-detail rules left out, marked on the layer.
    void mark(const Rect& r) const
    {
        if (proxy)
            proxy->markRect(r);
    }
    void mark(const util::Polygon<int, 4>& b) const
    {
        if (proxy)
            proxy->markBox(b);
    }
    void coarse() const
    {
        if (proxy)
            proxy->note_coarse();
    }
};

// Drawing outputs want what the level-of-detail rules leave out marked.
template <>
struct wants_marks<ProxyOutput> : std::true_type {};
template <>
struct wants_marks<CanvasMap*> : std::true_type {};
// A proxy draws an axis-parallel box as the rectangle of its corners
// (CanvasProxy::drawPolygon), so a carried rectangle may come as one.
template <>
struct rects_for_boxes<ProxyOutput> : std::true_type {};
template <>
struct rects_for_boxes<CanvasMap*> : std::true_type {};

// The proxy of key in the map, or null; never inserts.
inline CanvasProxy* proxy_of(const CanvasMap* map, unsigned key)
{
    const auto found = map->find(key);
    return found == map->end() ? nullptr : found->second;
}

// The layer output at the top cell of a multi-layer walk.
inline ProxyOutput layer_iterator(CanvasMap* const& map, unsigned key)
{
    return ProxyOutput(proxy_of(map, key));
}

// The layer output below a placement: the map and the key, with the
// layer's proxy looked up once.
template <>
struct SubscriptIterator<CanvasMap*> : ProxyOutput {
    CanvasMap* inner;
    unsigned key;

    SubscriptIterator(CanvasMap* map, unsigned k) : ProxyOutput(proxy_of(map, k)), inner(map), key(k) {}
};

// Texts: straight to the proxy at the top, moved by an offset wrapper,
// mapped then moved by a transform wrapper.
inline void put_text(const ProxyOutput& out, const TextRef& t)
{
    if (out.proxy)
        out.proxy->drawText(t);
}
inline void put_text(const SubscriptIterator<CanvasMap*>& s, const TextRef& t)
{
    put_text(static_cast<const ProxyOutput&>(s), t);
}
// Other outputs below a placement: the layer key changes nothing.
template <class I>
void put_text(const SubscriptIterator<I>& s, const TextRef& t)
{
    put_text(s.inner, t);
}
template <class I>
void put_text(const OffsetIterator<I>& w, const TextRef& t)
{
    put_text(w.inner, t + w.offset);
}
template <class I, class M>
void put_text(const TransformIterator<I, M>& w, const TextRef& t)
{
    put_text(w.inner, TextRef(w.carry(t.position), t.text));
}

// Frames of placements, delivered in the coordinates of the top cell.
inline void put_outline(const ProxyOutput& out, const Instance<Cell*>& p)
{
    if (out.proxy)
        out.proxy->drawOutline(p);
}
inline void put_outline(const ProxyOutput& out, const Instance<Cell*, Transform>& p)
{
    if (out.proxy)
        out.proxy->drawOutline(p);
}
template <class I>
void put_outline(const OffsetIterator<I>& w, const Instance<Cell*>& p)
{
    put_outline(w.inner, Instance<Cell*>(moved(p.offset, w.offset), p.cell));
}
template <class I>
void put_outline(const OffsetIterator<I>& w, const Instance<Cell*, Transform>& p)
{
    put_outline(w.inner, Instance<Cell*, Transform>(moved(p.offset, w.offset), p.cell, p.matrix));
}
template <class I, class M>
void put_outline(const TransformIterator<I, M>& w, const Instance<Cell*>& p)
{
    put_outline(w.inner,
                Instance<Cell*, Transform>(w.carry(p.offset), p.cell, w.matrix));
}
template <class I, class M>
void put_outline(const TransformIterator<I, M>& w, const Instance<Cell*, Transform>& p)
{
    put_outline(w.inner, Instance<Cell*, Transform>(w.carry(p.offset), p.cell, w.matrix * p.matrix));
}

} // namespace TD::Lithoscan
