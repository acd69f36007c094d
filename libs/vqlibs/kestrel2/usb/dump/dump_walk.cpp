#include "kestrel2/usb/dump/dump_walk.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace VQ::Kestrel2::USB::Dump {

namespace {

constexpr int kValueColumn = 23;  // the field name's width; with two blanks before it the values start in column 25

}  // namespace

void header(char const* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::putchar('[');
    std::vprintf(format, arguments);
    std::puts("]");
    va_end(arguments);
}

void field(char const* name, char const* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::printf("  %-*s", kValueColumn, (std::string(name) + ":").c_str());
    std::vprintf(format, arguments);
    std::putchar('\n');
    va_end(arguments);
}

void stringField(Walk const& walk, char const* name, std::uint8_t index)
{
    stringRunField(walk, name, index, 1);
}

void stringRunField(Walk const& walk, char const* name, std::uint8_t first, unsigned count)
{
    if (first == 0 || !walk.source || count == 0) {
        field(name, "0x%02X", first);
        return;
    }
    std::string value;
    for (unsigned i = 0; i < count && first + i <= 0xFF; ++i) {
        std::string text;
        if (!walk.source->string(static_cast<std::uint8_t>(first + i), text))
            text = "*** string not found ***";
        else if (text.empty())
            text = "*** <empty string> ***";
        value += (i == 0 ? "" : ", ") + text;
    }
    field(name, "0x%02X: %s", first, value.c_str());
}

void byteListField(char const* name, View const& view, std::size_t offset, std::size_t count)
{
    std::string value;
    char hex[8];
    for (std::size_t i = 0; i < count && offset + i < view.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%s0x%02X", i == 0 ? "" : " ", view.u8(offset + i));
        value += hex;
    }
    field(name, "%s", value.empty() ? "none" : value.c_str());
}

bool expectLength(View const& view, char const* name, std::size_t expected)
{
    if (view.length() != expected)
        std::printf("*** illegal %s descriptor (length is %d instead of %zu)\n", name, view.length(), expected);
    return view.length() >= expected;
}

bool expectMinimumLength(View const& view, char const* name, std::size_t minimum)
{
    if (view.length() >= minimum)
        return true;
    std::printf("*** illegal %s descriptor (length is %d instead of >= %zu)\n", name, view.length(), minimum);
    return false;
}

}  // namespace VQ::Kestrel2::USB::Dump
