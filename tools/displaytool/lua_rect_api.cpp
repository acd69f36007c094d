/*
 * Gives Lua a rectangle class and two functions that make rectangles. Some operations change the
 * rectangle they are called on, while getIntersection and getUnion return a new one and leave it
 * alone. Edges computed from a position and a size or offset go through plus, so extreme script
 * values wrap around.
 */
#include "displaytool/lua_rect_api.hpp"

#include "gp/geometry/rect.hpp"
#include "toollua/number_converters.hpp"

#include <luabind/operator.hpp>

#include <algorithm>
#include <utility>

namespace displaytool {

namespace {

using VQ::GP::Rect;

// Adds as unsigned because signed overflow is undefined in C++: 2147483647 plus 1 becomes
// -2147483648.
std::int32_t plus(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) + std::uint32_t(b));
}

Rect rectLTRB(int left, int top, int right, int bottom)
{
    return {left, top, right, bottom};
}

Rect rectLTWH(int left, int top, int width, int height)
{
    return {left, top, plus(left, width), plus(top, height)};
}

// The left edge stays and the right one moves. A negative width puts right before left, which
// normalize can turn round.
void setWidth(Rect& rect, int width)
{
    rect.right = plus(rect.left, width);
}

void setHeight(Rect& rect, int height)
{
    rect.bottom = plus(rect.top, height);
}

void setLTRB(Rect& rect, int left, int top, int right, int bottom)
{
    rect = rectLTRB(left, top, right, bottom);
}

void setLTWH(Rect& rect, int left, int top, int width, int height)
{
    rect = rectLTWH(left, top, width, height);
}

void setEmpty(Rect& rect)
{
    rect = {};
}

// An empty rectangle contains nothing; an empty `inner` may lie on the edge.
bool contains(Rect const& rect, Rect const& inner)
{
    return !rect.isEmpty() && inner.left >= rect.left && inner.right <= rect.right && inner.top >= rect.top
           && inner.bottom <= rect.bottom;
}

void intersect(Rect& rect, Rect const& other)
{
    rect = rect.getIntersection(other);
}

// Smallest rectangle around both. Empty ones are skipped, since their corners would stretch the
// result: an empty one at 0, 0 would pull the union to the origin. When both are empty, `rect` is
// returned.
Rect getUnion(Rect const& rect, Rect const& other)
{
    if (other.isEmpty())
        return rect;
    if (rect.isEmpty())
        return other;
    return {std::min(rect.left, other.left), std::min(rect.top, other.top), std::max(rect.right, other.right),
            std::max(rect.bottom, other.bottom)};
}

void makeUnion(Rect& rect, Rect const& other)
{
    rect = getUnion(rect, other);
}

// Removes `cut` when what is left is still one rectangle: `cut` spans the
// whole width and covers the top or the bottom, or spans the whole height
// and covers the left or the right side.
void subtract(Rect& rect, Rect const& cut)
{
    // Without an overlap nothing changes; the edge comparisons below rely on there being one.
    if (!rect.intersects(cut))
        return;
    // Full width covered. From 0, 0, 10, 10 a cut of 0, 0, 10, 4 leaves 0, 4, 10, 10, and one of
    // 0, 6, 10, 12 leaves 0, 0, 10, 6. A cut over everything resets all edges to 0; a band in the
    // middle changes nothing, as two pieces would remain.
    if (cut.left <= rect.left && rect.right <= cut.right) {
        if (cut.top <= rect.top) {
            rect.top = cut.bottom;
            if (cut.bottom >= rect.bottom)
                rect = {};
        } else if (cut.bottom >= rect.bottom) {
            rect.bottom = cut.top;
        }
    } else if (cut.top <= rect.top && rect.bottom <= cut.bottom) {
        // A cut over both sides was handled by the first branch, so one side is left here: 7, 0,
        // 12, 10 cut from 0, 0, 10, 10 moves right to 7.
        if (cut.left <= rect.left)
            rect.left = cut.right;
        else if (cut.right >= rect.right)
            rect.right = cut.left;
    }
}

// Swaps edges that are in the wrong order, each axis by itself: left 10 and right 4 become 4 and
// 10.
void normalize(Rect& rect)
{
    if (rect.right < rect.left)
        std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top)
        std::swap(rect.top, rect.bottom);
}

void moveBy(Rect& rect, int dx, int dy)
{
    rect = {plus(rect.left, dx), plus(rect.top, dy), plus(rect.right, dx), plus(rect.bottom, dy)};
}

void moveTo(Rect& rect, int x, int y)
{
    // Width and height are read before the assignment replaces the edges, so 2, 3, 12, 8 moved to
    // 0, 0 becomes 0, 0, 10, 5.
    rect = rectLTWH(x, y, rect.width(), rect.height());
}

}  // namespace

void registerRectAPI(lua_State* L)
{
    using namespace luabind;
    // Lua assignment makes two names share one rectangle; the constructor taking a Rect gives a
    // script its own copy.
    module(L)[(class_<Rect>("Rect")
                   .def(constructor<>())
                   .def(constructor<Rect const&>())
                   .def_readwrite("left", &Rect::left)
                   .def_readwrite("top", &Rect::top)
                   .def_readwrite("right", &Rect::right)
                   .def_readwrite("bottom", &Rect::bottom)
                   .property("width", &Rect::width, &setWidth)
                   .property("height", &Rect::height, &setHeight)
                   .def("setLTRB", &setLTRB)
                   .def("setLTWH", &setLTWH)
                   .def("isEmpty", &Rect::isEmpty)
                   .def("setEmpty", &setEmpty)
                   .def("contains", &contains)
                   .def("intersects", &Rect::intersects)
                   .def("intersect", &intersect)
                   .def("makeUnion", &makeUnion)
                   .def("subtract", &subtract)
                   .def("normalize", &normalize)
                   .def("getIntersection", &Rect::getIntersection)
                   .def("getUnion", &getUnion)
                   .def("moveBy", &moveBy)
                   .def("moveTo", &moveTo)
                   .def(const_self == const_self),
               def("RectLTWH", &rectLTWH), def("RectLTRB", &rectLTRB))];
}

}  // namespace displaytool
