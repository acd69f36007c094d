/*
 * Gives Lua scripts a table `display` whose functions send bulk commands to one bound display.
 * bindDisplay fills a shared binding with connection, size and data format and then registers the
 * table, so it has to run before a script sends anything. Plain commands are built in a fixed-size
 * array and leave through send; the window functions encode pixels behind a header in a buffer of
 * the binding and leave through transfer. Functions with First in their name take no display index
 * and pass 0.
 */
#include "displaytool/lua_display_api.hpp"

#include "displaytool/lua_slice.hpp"
#include "kestrel2/display/bulk_commands.hpp"
#include "kestrel2/display/data_format.hpp"
#include "kestrel2/display/picture_encoding.hpp"
#include "kestrel2/displays/generic_hid.hpp"
#include "toollua/number_converters.hpp"
#include "uia/picture.hpp"

#include <array>

namespace displaytool {

namespace {

using namespace VQ::Kestrel2::Display;
using VQ::LUA::Slice;
using VQ::UIA::Picture;
using Byte = unsigned char;
using U32 = std::uint32_t;

// Shared by all Lua states, so binding another display also redirects tables registered earlier.
// The display must stay alive as long as scripts can send to it.
DisplayBinding binding;

std::uint32_t bytesPerUnit(std::uint8_t format)
{
    unsigned bytes = 0;
    unsigned pixels = 1;
    bool alpha = false;
    formatLayout(DataFormat(format), bytes, pixels, alpha);
    return bytes;
}

// The command size is part of the array type, so the length sent cannot differ from the array the
// caller filled.
template <std::size_t size>
void send(std::array<std::uint8_t, size> const& command)
{
    binding.connection->writeBulkData(command.data(), std::uint32_t(size));
}

U32 width() { return binding.width; }
U32 height() { return binding.height; }
U32 bytesPerPixel() { return binding.bytesPerPixel; }
U32 dataFormat() { return binding.dataFormat; }

// Keeps the low 8 bits, so 0x140 is stored as 0x40, and updates bytesPerPixel to match. Nothing is
// sent; later window calls encode in the new format.
void setDataFormat(U32 format)
{
    binding.dataFormat = std::uint8_t(format);
    binding.bytesPerPixel = bytesPerUnit(binding.dataFormat);
}

void fill(Byte display, U32 base, U32 x, U32 y, U32 w, U32 h, U32 colour)
{
    std::array<std::uint8_t, kFillCommandSize> command;
    makeFillCommand(command.data(), display, base, x, y, w, h, colour);
    send(command);
}

void fillFirst(U32 base, U32 x, U32 y, U32 w, U32 h, U32 colour)
{
    fill(0, base, x, y, w, h, colour);
}

void copy(Byte display, U32 sourceBase, U32 sourceX, U32 sourceY, U32 targetBase, U32 targetX, U32 targetY, U32 w,
          U32 h)
{
    std::array<std::uint8_t, kCopyCommandSize> command;
    makeCopyCommand(command.data(), display, sourceBase, sourceX, sourceY, targetBase, targetX, targetY, w, h);
    send(command);
}

void copyFirst(U32 sourceBase, U32 sourceX, U32 sourceY, U32 targetBase, U32 targetX, U32 targetY, U32 w, U32 h)
{
    copy(0, sourceBase, sourceX, sourceY, targetBase, targetX, targetY, w, h);
}

// Header and display data of the rectangle of the picture, in one transfer;
// nothing when the encoder cannot make the data.
void transfer(std::vector<std::uint8_t>& buffer, Byte display, U32 base, U32 x, U32 y, Picture const& picture,
              VQ::GP::Rect const& rect)
{
    // The buffer must have been through makeBuffer, otherwise this subtraction could wrap around.
    const std::size_t capacity = buffer.size() - kTransferHeaderSize;
    std::uint8_t* cursor = makeTransferHeader(buffer.data(), display, base, x, y, unsigned(rect.width()),
                                              unsigned(rect.height()), DataFormat(binding.dataFormat));
    // The cursor ends behind the last encoded byte, so its distance from the start of the buffer
    // is the length of header and data together.
    if (encodePicture(picture, rect.left, rect.top, rect.width(), rect.height(), DataFormat(binding.dataFormat), cursor,
                      unsigned(capacity), nullptr))
        binding.connection->writeBulkData(buffer.data(), std::uint32_t(cursor - buffer.data()));
}

// Room for a whole screen of the bound display; a script run for a later
// display of another size gets a buffer of that display's size.
void makeBuffer(std::vector<std::uint8_t>& buffer)
{
    // The cast makes the whole product std::size_t. A display of 320 x 240 gets 307200 bytes for
    // pixels plus the header.
    buffer.resize(std::size_t(binding.width) * binding.height * 4 + kTransferHeaderSize);
}

// Here x and y are both the corner in the picture and the corner on the display.
void windowPicture(Byte display, U32 base, U32 x, U32 y, U32 w, U32 h, Picture const* picture)
{
    makeBuffer(binding.pictureWindowBuffer);
    // The sums are made in 64 bits because x = 0xFFFFFFFF with w = 2 would wrap to 1 and pass.
    // What passes lies inside the picture, so the casts to signed below keep their values.
    if (!picture || std::uint64_t(x) + w > std::uint64_t(std::max(picture->width(), 0))
        || std::uint64_t(y) + h > std::uint64_t(std::max(picture->height(), 0)))
        return;
    const VQ::GP::Rect rect{std::int32_t(x), std::int32_t(y), std::int32_t(x + w), std::int32_t(y + h)};
    transfer(binding.pictureWindowBuffer, display, base, x, y, *picture, rect);
}

void windowPictureFirst(U32 base, U32 x, U32 y, U32 w, U32 h, Picture const* picture)
{
    windowPicture(0, base, x, y, w, h, picture);
}

// Unlike windowPicture, x and y are only the target; the source corner and the size come from the
// slice.
void windowSlice(Byte display, U32 base, U32 x, U32 y, Slice const* slice)
{
    makeBuffer(binding.sliceWindowBuffer);
    if (!slice || slice->isEmpty())
        return;
    transfer(binding.sliceWindowBuffer, display, base, x, y, *slice->picture, slice->rect());
}

void windowSliceFirst(U32 base, U32 x, U32 y, Slice const* slice)
{
    windowSlice(0, base, x, y, slice);
}

void alphablend(Byte display, Byte alpha, U32 baseA, U32 baseB, U32 baseC, U32 x, U32 y, U32 w, U32 h)
{
    std::array<std::uint8_t, kBlendCommandSize> command;
    // baseA and baseB go with the fixed corner 0, 0, while x and y go with baseC only.
    makeBlendCommand(command.data(), display, alpha, baseA, 0, 0, baseB, 0, 0, baseC, x, y, w, h);
    send(command);
}

void alphablendFirst(Byte alpha, U32 baseA, U32 baseB, U32 baseC, U32 x, U32 y, U32 w, U32 h)
{
    alphablend(0, alpha, baseA, baseB, baseC, x, y, w, h);
}

void endOfUpdate(Byte display)
{
    std::array<std::uint8_t, kEndOfUpdateCommandSize> command;
    makeEndOfUpdateCommand(command.data(), display);
    send(command);
}

void writeRegister(Byte display, Byte opcode, U32 value)
{
    std::array<std::uint8_t, kRegisterCommandSize> command;
    makeRegisterCommand(command.data(), display, opcode, value);
    send(command);
}

void writeRegisterFirst(Byte opcode, U32 value)
{
    writeRegister(0, opcode, value);
}

void select(Byte display, U32 value)
{
    std::array<std::uint8_t, kSelectCommandSize> command;
    makeSelectCommand(command.data(), display, value);
    send(command);
}

void selectFirst(U32 value)
{
    select(0, value);
}

}  // namespace

void bindDisplay(lua_State* L, GenericHID& display)
{
    binding.connection = &display;
    binding.width = display.info().width();
    binding.height = display.info().height();
    // Goes through setDataFormat so that bytesPerPixel is set too.
    setDataFormat(display.info().dataFormat());
    registerDisplayAPI(L);
}

void registerDisplayAPI(lua_State* L)
{
    using luabind::def;
    // Functions under one name are overloads that luabind tells apart by their arguments: `window`
    // takes 7 or 6 with a picture and 5 or 4 with a slice, the larger number including the display
    // index. endOfUpdate has only the form with the index.
    luabind::module(L, "display")[(def("width", &width), def("height", &height), def("bytesPerPixel", &bytesPerPixel),
                                   def("dataFormat", &dataFormat), def("setDataFormat", &setDataFormat),
                                   def("fill", &fill), def("fill", &fillFirst), def("copy", &copy),
                                   def("copy", &copyFirst), def("window", &windowPicture),
                                   def("window", &windowPictureFirst), def("window", &windowSlice),
                                   def("window", &windowSliceFirst), def("alphablend", &alphablend),
                                   def("alphablend", &alphablendFirst), def("endOfUpdate", &endOfUpdate),
                                   def("writeRegister", &writeRegister), def("writeRegister", &writeRegisterFirst),
                                   def("select", &select), def("select", &selectFirst))];
}

}  // namespace displaytool
