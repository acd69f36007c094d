/*
 * Checks the parsing of numbers from text with a table of cases, the length limits of the strings
 * in USBDeviceFilter, and the comparison of serial numbers. None of it needs a USB bus.
 */
#include "kestrel2/usb/parse_number.hpp"
#include "kestrel2/usb/usb_device_filter.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace VQ::Kestrel2 {
namespace {

TEST(ParseNumberTest, AcceptsDecimalAndShortHexadecimalNumbers)
{
    struct Case {
        char const* text;
        std::uint32_t min, max;
        bool valid;
        // What the output must hold afterwards, also when the text is refused.
        std::uint32_t value;
    };
    const Case cases[] = {
        {"0x2100", 1, 0xFFFF, true, 0x2100},
        {"0xabCD", 0, 0xFFFFFFFF, true, 0xABCD},
        {"0x1f end", 0, 100, true, 0x1F},           // a space ends the digits
        {"0x123456789", 0, 0xFFFFFFFF, true, 0x12345678},  // digits after the eighth are not looked at
        {"0xFFFFFFFF", 0, 0xFFFFFFFF, true, 0xFFFFFFFF},
        {"70000", 1, 0xFFFF, false, 70000},          // valid text, out of range: the value is kept
        {"4294967295", 0, 0xFFFFFFFF, true, 0xFFFFFFFF},
        {"15", 0, 15, true, 15},
        {"0", 1, 100, false, 0},
        {"0x", 0, 100, false, 0},
        {"0xg1", 0, 100, false, 0},
        {"0x1g", 0, 100, false, 0},
        {"12a", 0, 100, false, 0},
        {"", 0, 100, false, 0},
        {"-1", 0, 100, false, 0},
        {"0X10", 0, 100, false, 0},
        {" 7", 0, 100, false, 0},
        {"4294967296", 0, 0xFFFFFFFF, false, 0},     // does not fit 32 bits
        {"4294967297", 0, 100, false, 0},            // is not 1
        {"99999999999999999999999", 0, 0xFFFFFFFF, false, 0},
    };
    for (auto const& c : cases) {
        // No case expects 12345, so an output left untouched would be noticed. Refused text must
        // set it to 0, while a number that is merely out of range is stored as read.
        std::uint32_t value = 12345;
        EXPECT_EQ(parseNumber(c.text, value, c.min, c.max), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(USBDeviceFilterTest, KeepsItsStringsWithinTheirCapacity)
{
    // A null class name is accepted and becomes an empty string.
    const USBDeviceFilter filter(eUSBDeviceTypeVendor, "iarnc-qxoa-phhps", nullptr, 0x3A55, 0x2102);
    EXPECT_EQ(filter.guid, "iarnc-qxoa-phhps");
    EXPECT_TRUE(filter.osClassName.empty());
    EXPECT_EQ(filter.productId, 0x2102);

    const std::string braces = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
    // Both strings are exactly at their limits, 38 characters for the GUID with its braces and 52
    // for the class name, and must be stored uncut.
    EXPECT_EQ(USBDeviceFilter(eUSBDeviceTypeHID, braces.c_str(), std::string(52, 'c').c_str(), 0, 0).guid.c_str(), braces);
    // In each pair one string is a single character too long, 39 or 53, and the other fits, so the
    // two limits are tested separately. Too long a string is an error and is not cut.
    for (auto const& [guid, osClass] : {std::pair{braces + "x", std::string()}, {braces, std::string(53, 'c')}}) {
        try {
            USBDeviceFilter(eUSBDeviceTypeHID, guid.c_str(), osClass.c_str(), 0, 0);
            ADD_FAILURE() << "no error for " << guid << " / " << osClass;
        } catch (std::length_error const& error) {
            EXPECT_STREQ(error.what(), "count > max_size()");
        }
    }
}

TEST(USBDeviceFilterTest, DevicesWithoutSerialNumbersNeverMatch)
{
    EXPECT_TRUE(serialNumbersMatch("A1B2C3", "A1B2C3"));
    EXPECT_FALSE(serialNumbersMatch("A1B2C3", "A1B2C4"));
    // Two empty strings are equal as text but do not match, since otherwise two devices without
    // serial numbers would pass for the same one.
    EXPECT_FALSE(serialNumbersMatch("", ""));
    EXPECT_FALSE(serialNumbersMatch("", "A1B2C3"));
}

}  // namespace
}  // namespace VQ::Kestrel2
