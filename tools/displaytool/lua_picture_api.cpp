/*
 * Makes pictures usable from Lua: a script loads or draws a Picture, cuts a Slice from it and puts
 * that into another picture. Most methods are bound straight to the picture class; the small
 * functions here add checks or adapt arguments.
 */
#include "displaytool/lua_picture_api.hpp"

#include "displaytool/lua_slice.hpp"
#include "displaytool/picture_file.hpp"
#include "toollua/number_converters.hpp"
#include "uia/picture.hpp"

#include <luabind/dependency_policy.hpp>

namespace displaytool {

namespace {

using VQ::LUA::Slice;
using VQ::UIA::Picture;

// Negative sizes are refused; the picture stays as it was.
void setSize(Picture& picture, int width, int height)
{
    picture.setSize(width, height, true);
}

// Nothing (nil) for a pixel outside the picture.
luabind::object getPixel(lua_State* L, Picture const& picture, int x, int y)
{
    // The upper bounds are exclusive: in a picture 10 wide, x = 9 is the last column. A picture
    // without pixels gives nil for every position.
    if (!picture.pixels() || x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return luabind::object();
    return luabind::object(L, picture.getPixel(x, y));
}

// A nil or empty slice leaves the picture unchanged; otherwise x and y are the target corner.
void putPicture(Picture& picture, int x, int y, Slice const* slice)
{
    if (!slice || slice->isEmpty())
        return;
    const VQ::GP::Rect source = slice->rect();
    picture.putPicture(x, y, *slice->picture, 0, &source);
}

}  // namespace

void registerPictureAPI(lua_State* L)
{
    using namespace luabind;
    using boost::placeholders::_1;
    using boost::placeholders::_2;
    // luabind supplies the lua_State of getPixel itself, so scripts pass only x and y. In the
    // slice constructors _1 stands for the new slice and _2 for its picture.
    module(L)[(class_<Picture>("Picture")
                   .def(constructor<>())
                   .property("width", &Picture::width)
                   .property("height", &Picture::height)
                   .def("load", &loadPictureFile)
                   .def("setSize", &setSize)
                   .def("clear", &Picture::clear)
                   .def("getPixel", &getPixel)
                   .def("setPixel", &Picture::setPixel)
                   .def("drawLine", &Picture::drawLine)
                   .def("drawRect", &Picture::drawRect)
                   .def("fillRect", &Picture::fillRect)
                   .def("putPicture", &putPicture),
               // A slice keeps its picture alive.
               class_<Slice>("Slice")
                   .def(constructor<Picture const*, VQ::GP::Rect const&>(), dependency(_1, _2))
                   .def(constructor<Picture const*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>(),
                        dependency(_1, _2)))];
}

}  // namespace displaytool
