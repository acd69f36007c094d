#include "base/msgpack_support/printable_object.hpp"

#include "base/msgpack_support/text_printer.hpp"

#include <ostream>

namespace vq::msgpack_support {

std::ostream& operator<<(std::ostream& stream, const printable_object& printable)
{
    if (printable.binary_as_base64) {
        write_text(stream, *printable.object);
    } else {
        stream << *printable.object;
    }
    return stream;
}

}  // namespace vq::msgpack_support
