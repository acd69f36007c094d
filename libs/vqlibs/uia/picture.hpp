#pragma once

#include "gp/geometry/rect.hpp"
#include "uia/picture_properties.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace VQ::GP {
class Stream;
}

namespace VQ::UIA {

// A picture of 32-bit 0xAARRGGBB pixels, rows of `width` pixels without
// padding: pixel (x, y) of the array is pixels()[y * width + x].
//
// Drawing coordinates are shifted by the origin: a drawing call at (x, y)
// touches array pixel (x + origin x, y + origin y). With the clipping flag
// set, drawing is limited to the clipping rectangle (drawing coordinates);
// drawing never touches anything outside the pixel array, whatever the
// coordinates. The pixel rules are in pixel_rules.hpp.
class Picture : public PictureProperties {
public:
    // The largest pixel array a picture may have.
    static constexpr uint64_t kMaxBytes = uint64_t{256} << 20;

    // An empty picture: no pixels, 0 x 0.
    Picture() = default;
    ~Picture() override = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Makes room for width x height pixels: a new array of exactly that size
    // when the size differs and either `force` is set or more is needed (a
    // larger array is kept otherwise). False for negative sizes, sizes above
    // kMaxBytes, a failed allocation (the old array stays) or when no array
    // exists afterwards (size 0).
    virtual bool allocate(int32_t width, int32_t height, bool force);
    // `allocate`, then the size is stored, the origin becomes (0, 0), the
    // clipping rectangle the whole picture (not set explicitly) and clipping
    // is switched off. New pixels are not initialised. On failure the picture
    // keeps its size, or becomes 0 x 0 when it lost its array.
    bool setSize(int32_t width, int32_t height, bool force);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    uint32_t* pixels() { return m_pixels.get(); }
    const uint32_t* pixels() const { return m_pixels.get(); }
    std::size_t capacity() const { return m_capacity; }

    // Every pixel of the array gets `argb`, without blending.
    void clear(uint32_t argb);
    void flipVertically();

    void setOrigin(int32_t x, int32_t y);
    int32_t originX() const { return m_originX; }
    int32_t originY() const { return m_originY; }

    // The picture's area in drawing coordinates (starting at 0 or more)
    // intersected with `rect`, or empty; marked as set explicitly.
    void setClipRect(const GP::Rect& rect);
    const GP::Rect& clipRect() const { return m_clipRect; }
    bool clipRectSet() const { return m_clipRectSet; }
    void setClipping(bool on) { m_clipping = on; }
    bool clipping() const { return m_clipping; }

    // When set, blending ignores the target's alpha and writes alpha 0.
    void setOpaqueTarget(bool on) { m_opaqueTarget = on; }
    bool opaqueTarget() const { return m_opaqueTarget; }

    // Array pixel (x, y); 0 outside the array.
    uint32_t getPixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, uint32_t argb);
    // From (x0, y0) up to, not including, (x1, y1).
    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb);
    // The outline of the rectangle from (x, y) to (x + width, y + height);
    // negative sizes extend it to the left or upwards.
    void drawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb);
    // Fills that rectangle.
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb);

    // Puts `sourceRect` of `source` (the whole source when null; with a
    // frame count above 1, relative to frame `frame`) with its top-left
    // corner at (x, y). Source flags choose copying or blending.
    void putPicture(int32_t x, int32_t y, const Picture& source, int32_t frame, const GP::Rect* sourceRect);

    // Reads a PNG, JPEG or Targa picture from the stream's storage, trying
    // each in that order from the same position. With `detectAlpha` the alpha
    // flag follows the data; otherwise PNG clears it and the others leave it.
    bool load(GP::Stream& stream, int, bool detectAlpha);
    // Reads a Windows bitmap (24 or 32 bits per pixel).
    bool loadBMP(GP::Stream& stream);

private:
    // The array area that drawing may touch, in array coordinates.
    GP::Rect drawableArea() const;
    // Fills `area` (array coordinates, inside the array) with a colour that
    // is neither fully transparent nor handled by the caller.
    void fillArea(const GP::Rect& area, uint32_t argb);
    // The normalised rectangle (x, y, width, height) in array coordinates,
    // cut to the drawable area.
    GP::Rect drawnArea(int64_t x, int64_t y, int64_t width, int64_t height) const;

    std::unique_ptr<uint32_t[]> m_pixels;
    std::size_t m_capacity = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_opaqueTarget = false;
    bool m_clipping = false;
    GP::Rect m_clipRect;
    bool m_clipRectSet = false;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
};

}  // namespace VQ::UIA
