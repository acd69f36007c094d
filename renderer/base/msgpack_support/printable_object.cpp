#include "base/msgpack_support/printable_object.hpp"

#include "base/msgpack_support/text_printer.hpp"

#include <algorithm>
#include <array>
#include <ostream>
#include <streambuf>

namespace vq::msgpack_support {
namespace {

// Passes at most `limit` characters on to `target`, then refuses the rest
// (so the stream writing to it fails and writers stop early). Characters are
// gathered in a put area of its own and passed on in blocks; the area never
// holds more than the limit leaves, so nothing past it is formatted.
class bounded_buffer final : public std::streambuf {
public:
    bounded_buffer(std::streambuf* target, std::size_t limit) : target_(target), remaining_(limit) { open_area(); }

    bool cut() const noexcept { return cut_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!pass_on()) {
            return traits_type::eof();
        }
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (pptr() == epptr()) {
            cut_ = true;
            return traits_type::eof();
        }
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

    int sync() override { return pass_on() ? 0 : -1; }

private:
    void open_area() { setp(area_.data(), area_.data() + std::min(area_.size(), remaining_)); }

    // Hands what the put area holds to the target and opens it again.
    bool pass_on()
    {
        const auto held = static_cast<std::streamsize>(pptr() - pbase());
        const std::streamsize written = held > 0 ? target_->sputn(pbase(), held) : 0;
        remaining_ -= static_cast<std::size_t>(written);
        open_area();
        return written == held;
    }

    std::streambuf* target_;
    std::size_t remaining_;
    bool cut_ = false;
    std::array<char, 256> area_;
};

}  // namespace

std::ostream& operator<<(std::ostream& stream, const printable_object& printable)
{
    bounded_buffer buffer(stream.rdbuf(), printable.max_length);
    std::ostream bounded(&buffer);
    bounded.copyfmt(stream);
    bounded.exceptions(std::ios::goodbit);
    if (printable.binary_as_base64) {
        write_text(bounded, *printable.object);
    } else {
        bounded << *printable.object;
    }
    buffer.pubsync();
    if (buffer.cut()) {
        stream << "...";
    }
    return stream;
}

}  // namespace vq::msgpack_support
