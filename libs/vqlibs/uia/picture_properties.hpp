#pragma once

#include <array>
#include <cstdint>

namespace VQ::GP {
class Stream;
}

namespace VQ::UIA {

// What a picture says about itself beyond its pixels: whether its alpha
// bytes mean anything, how it splits into frames, two combiner flags and four
// further values that are only kept and streamed. Every setter ends with
// `changed`.
class PictureProperties {
public:
    // Frame layout value of frames stacked vertically (anything else: side by side).
    static constexpr int32_t kFramesStacked = 1;

    PictureProperties() = default;
    virtual ~PictureProperties() = default;
    PictureProperties(const PictureProperties&) = default;
    PictureProperties& operator=(const PictureProperties&) = default;

    // Set when the pixels carry meaningful alpha; clear makes putPicture copy.
    virtual void setAlpha(bool alpha);
    // Stores index + 1.
    virtual void setFrameLayoutFromIndex(int32_t index);
    virtual void setFrameLayout(int32_t layout);
    // More than 1 turns the picture into a strip of equal frames.
    virtual void setFrameCount(int32_t count);
    virtual void setFlag0(bool on);
    virtual void setFlag1(bool on);
    // One of the four further values (index 0..3; others are ignored).
    virtual void setValue(int index, uint32_t value);
    // Reads what `write` wrote (the version word is skipped), then `changed`.
    virtual void read(GP::Stream& stream);
    // Version 1, the alpha flag as a byte, frame layout, frame count and
    // flags, then the four further values, each 32 bits.
    virtual void write(GP::Stream& stream) const;
    // Called after every change; nothing here.
    virtual void changed() {}

    bool alpha() const { return m_alpha; }
    int32_t frameLayout() const { return m_frameLayout; }
    int32_t frameCount() const { return m_frameCount; }
    int32_t flags() const { return m_flags; }
    uint32_t value(int index) const { return index >= 0 && index < 4 ? m_values[index] : 0; }

private:
    void setFlagBit(int32_t bit, bool on);

    bool m_alpha = false;
    int32_t m_frameLayout = kFramesStacked;
    int32_t m_frameCount = 0;
    int32_t m_flags = 0;
    std::array<uint32_t, 4> m_values{};
};

}  // namespace VQ::UIA
