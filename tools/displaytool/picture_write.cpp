/*
 * Shows a picture file on the display, either once or as an animation that scrolls it.
 * writePicture loads the file, cuts the picture to the screen and sends it, or passes it to
 * animate. There a window moves over the picture: compose copies what lies under it into a frame,
 * the frame is sent, and step moves the window on.
 */
#include "displaytool/picture_write.hpp"

#include "displaytool/frame_report.hpp"
#include "displaytool/picture_file.hpp"
#include "kestrel2/displays/generic_hid.hpp"
#include "kestrel2/timestamp.hpp"
#include "toolcli/open_failure.hpp"
#include "uia/picture.hpp"

#include <algorithm>
#include <cerrno>
#include <iostream>

namespace displaytool {

namespace {

using VQ::GP::Rect;
using VQ::Kestrel2::Timestamp;
using VQ::Kestrel2::Display::GenericHID;
using VQ::UIA::Picture;

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

bool loadReported(Picture& picture, std::string const& path)
{
    switch (readPictureFile(picture, path)) {
    case PictureFileResult::Loaded: return true;
    case PictureFileResult::CannotOpen:  // errno is still that of the failed open
        std::cerr << toolcli::failedToOpen(path, errno) << '\n';
        return false;
    case PictureFileResult::CannotRead:
        std::cerr << "-> ERROR: failed to read '" << path << "' (invalid file format?).\n";
        return false;
    }
    return false;
}

// The part of the picture that fits the display, at the top-left corner.
Rect writtenRect(Picture const& picture, Rect const& screen)
{
    // A picture or screen without area gives an empty rectangle, so the minimum below is taken of
    // positive sizes only.
    if (picture.width() <= 0 || picture.height() <= 0 || screen.right <= 0 || screen.bottom <= 0)
        return {};
    // Nothing is scaled: a picture of 800 x 100 on a screen of 480 x 272 gives 480 x 100.
    return {0, 0, std::min(screen.right, picture.width()), std::min(screen.bottom, picture.height())};
}

// Puts the picture under `source` into `frame` at (0, 0), wrapping around
// the picture's edges where the window hangs over one of them.
void compose(Picture& frame, Picture const& picture, Rect const& source)
{
    const std::int32_t w = picture.width();
    const std::int32_t h = picture.height();
    const auto put = [&](std::int32_t x, std::int32_t y, Rect const& part) { frame.putPicture(x, y, picture, 0, &part); };
    // One edge at a time is enough, because the window starts inside the picture and moves along
    // one axis. With a picture 100 wide and a window from -10 to 30, columns 90 to 100 go to x = 0
    // and columns 0 to 30 to x = 10.
    if (source.left < 0) {
        put(0, 0, {w + source.left, source.top, w, source.bottom});
        put(-source.left, 0, {0, source.top, source.right, source.bottom});
    } else if (source.right > w) {
        // A window from 80 to 120 over 100 columns puts columns 80 to 100 at x = 0 and columns 0
        // to 20 at x = 20.
        put(0, 0, {source.left, source.top, w, source.bottom});
        put(w - source.left, 0, {0, source.top, source.right - w, source.bottom});
    } else if (source.top < 0) {
        put(0, 0, {source.left, h + source.top, source.right, h});
        put(0, -source.top, {source.left, 0, source.right, source.bottom});
    } else if (source.bottom > h) {
        put(0, 0, {source.left, source.top, source.right, h});
        put(0, h - source.top, {source.left, 0, source.right, source.bottom - h});
    } else {
        put(0, 0, source);
    }
}

// Moves the window one pixel; the content moves the other way on the display.
void step(Rect& source, char direction, std::int32_t w, std::int32_t h, Picture const& picture)
{
    switch (direction) {
    case 'l':
        ++source.left;
        ++source.right;
        // Once the window has left the picture completely, it shows the same content as at the
        // start, so it goes back there.
        if (source.left >= picture.width())
            source = {0, source.top, w, source.bottom};
        break;
    case 'r':
        --source.left;
        --source.right;
        // With right at 0 the window shows the last w columns through wrapping; it moves to where
        // they really are, and the picture seen does not jump.
        if (source.right <= 0)
            source = {picture.width() - w, source.top, picture.width(), source.bottom};
        break;
    case 'u':
        ++source.top;
        ++source.bottom;
        if (source.top >= picture.height())
            source = {source.left, 0, source.right, h};
        break;
    case 'd':
        --source.top;
        --source.bottom;
        if (source.bottom <= 0)
            source = {source.left, 0, source.right, h};
        break;
    }
}

// Sends options.value frames and returns false if one of them failed. With a value of 0 nothing is
// sent and the result is true.
bool animate(Options const& options, GenericHID& display, Picture const& picture, Rect const& screen,
             Rect const& written)
{
    Picture frames[2];
    const bool incremental = display.hasBulkDisplay() && (display.info().dataFormat() & 0x40) != 0;
    if (incremental)
        std::cerr << "Using incremental bulk mode.\n";
    // Frames have the size of the screen, so white stays around a smaller picture. The second
    // frame is prepared only for incremental mode, where the last one sent must survive while the
    // next is composed.
    for (Picture& frame : frames) {
        frame.setSize(screen.right, screen.bottom, true);
        frame.clear(kOpaqueWhite);
        if (!incremental)
            break;
    }
    Rect source = written;
    int current = 0;
    // The first frame has no predecessor. Without incremental mode this stays null and frames[0]
    // is used throughout.
    Picture const* previous = nullptr;
    bool sent = true;
    // The measured time includes composing the frames as well as sending them.
    const Timestamp start = Timestamp::now();
    for (std::uint32_t i = 0; i < options.value; ++i) {
        compose(frames[current], picture, source);
        // `&=` still calls sendPicture after a failure, so one bad frame does not end the
        // animation.
        sent &= display.sendPicture(frames[current], screen, previous);
        // Swaps the roles: the frame just sent becomes the reference and the other is overwritten
        // next. After the last frame no swap is needed.
        if (incremental && i + 1 < options.value) {
            previous = &frames[current];
            current = 1 - current;
        }
        step(source, options.direction, written.width(), written.height(), picture);
    }
    const Timestamp end = Timestamp::now();
    frameReport(std::cout, options.value, end - start);
    return sent;
}

}  // namespace

bool writePicture(Options const& options, GenericHID& display)
{
    Picture picture;
    // Loading comes first, so an unreadable file sends nothing to the display.
    if (!loadReported(picture, options.fileName))
        return false;
    const Rect screen{0, 0, display.info().width(), display.info().height()};
    Rect written = writtenRect(picture, screen);
    if (display.hasBulkDisplay() && options.dataFormat != kNoDataFormat)
        display.featureReport().setByte(5, options.dataFormat);  // the tool's copy only
    if (options.direction)
        return animate(options, display, picture, screen, written);
    // Only for still pictures, as animate has returned by now. The integer division drops the
    // rest: 60 rows become 56, and fewer than 8 become 0.
    if (display.info().dataFormat() == VQ::Kestrel2::Display::kMonoColumns)
        written.bottom = written.top + written.height() / 8 * 8;  // whole bands of 8 rows
    return display.sendPicture(picture, written, nullptr);
}

}  // namespace displaytool
