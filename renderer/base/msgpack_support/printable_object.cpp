#include "base/msgpack_support/printable_object.hpp"

#include "base/msgpack_support/text_printer.hpp"

#include <algorithm>
#include <ostream>
#include <streambuf>

namespace vq::msgpack_support {
namespace {

// Passes at most `limit` characters on to `target`, then refuses the rest
// (so the stream writing to it fails and writers stop early).
class bounded_buffer final : public std::streambuf {
public:
    bounded_buffer(std::streambuf* target, std::size_t limit) : target_(target), remaining_(limit) {}

    bool cut() const noexcept { return cut_; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char character = traits_type::to_char_type(c);
        return xsputn(&character, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        const auto kept = static_cast<std::streamsize>(std::min<std::size_t>(remaining_, static_cast<std::size_t>(count)));
        if (kept < count) {
            cut_ = true;
        }
        const std::streamsize written = kept > 0 ? target_->sputn(text, kept) : 0;
        remaining_ -= static_cast<std::size_t>(written);
        return written;
    }

private:
    std::streambuf* target_;
    std::size_t remaining_;
    bool cut_ = false;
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
    if (buffer.cut()) {
        stream << "...";
    }
    return stream;
}

}  // namespace vq::msgpack_support
