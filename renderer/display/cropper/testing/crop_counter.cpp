#include "display/cropper/testing/crop_counter.hpp"

#include "display/cropper/qml_string_cropper.hpp"

// The linker's --wrap of the member function's symbol VQ_CROP_SYMBOL
// (CMakeLists.txt) sends its callers to __wrap_<symbol> and leaves the
// function itself as __real_<symbol>. Both are declared here as free
// functions with the member's arguments, its object first, which is how the
// C++ ABI passes them.

namespace vq::odr::renderer::testing {
namespace {

std::size_t calls = 0;

}  // namespace

QString real_crop(QMLStringCropper*, const QString&, const QFont&, int) __asm__("__real_" VQ_CROP_SYMBOL);
QString counted_crop(QMLStringCropper* cropper, const QString& text, const QFont& font, int width)
    __asm__("__wrap_" VQ_CROP_SYMBOL);

QString counted_crop(QMLStringCropper* cropper, const QString& text, const QFont& font, int width)
{
    ++calls;
    return real_crop(cropper, text, font, width);
}

std::size_t crop_calls()
{
    return calls;
}

}  // namespace vq::odr::renderer::testing
