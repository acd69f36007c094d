/*
 * Pins the contents of the USB device table and the results of its lookups. Some checks run over
 * all rows and hold for the table as a whole, such as unique product ids; others name single rows,
 * filters and ids with their expected results. The layout test parses the report texts of four
 * models and compares the payload length of every report, so a typing error in a text can show up
 * as a wrong length.
 */
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/hid/report_layout.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace VQ::Kestrel2 {
namespace {

using DB = USBDeviceDB;

TEST(USBDeviceDB, TableShapeAndInvariants)
{
    // The count holds for a build without VQ_DEVICE_TABLE_UPDATER_ROW, which adds one row. ASSERT
    // stops here, because the fixed row numbers below rely on a table of this size.
    ASSERT_EQ(DB::devices.size(), 66u);
    // Takes the row numbers of the table's comments, which start at 1: row 29 is devices[28].
    const auto rowName = [](std::size_t row) { return std::string(DB::devices[row - 1].names.front()); };
    EXPECT_EQ(rowName(1), "USB Devices");
    EXPECT_EQ(rowName(4), "VQ HID Devices");
    EXPECT_EQ(rowName(22), "Plenara Tamsor K49 MK3");
    EXPECT_EQ(rowName(23), "Plenara Tamsor K61 MK3");
    EXPECT_EQ(rowName(24), "Plenara Tamsor K88 MK3");
    EXPECT_EQ(rowName(29), "Tamsor K32");
    EXPECT_EQ(DB::devices[28].names.size(), 3u);

    std::set<std::uint16_t> productIds;
    for (const DB::Entry& entry : DB::devices) {
        // filterOfKind takes the first filter without looking, so an empty list must fail here.
        ASSERT_FALSE(entry.filters.empty()) << entry.names.front();
        for (const USBDeviceFilter* filter : entry.filters) {
            EXPECT_EQ(filter->productId, entry.productId) << entry.names.front();
            // 38 characters is the length of a GUID written with braces: 32 hex digits, 4 hyphens
            // and 2 braces.
            EXPECT_LE(filter->guid.size(), 38u);
        }
        if (entry.productId != 0) {
            // The insert fails on a repeated id, which could hide the later row from lookups by
            // id.
            EXPECT_TRUE(productIds.insert(entry.productId).second) << entry.names.front();
            EXPECT_EQ(entry.filters.front()->vendorId, DB::vendorId) << entry.names.front();
            // A DFU-mode id is turned into the table's id by clearing its low digit, 0x2102
            // becoming 0x2100, so a row ending in 2 could not be found that way.
            EXPECT_NE(entry.productId & 0x000F, 2) << "no row carries a DFU-mode product id";
        }
        // 0xFF in displayFormat is the mark for no display, and hasDisplay must agree with it in
        // every row.
        EXPECT_EQ(entry.hasDisplay(), entry.displayFormat != 0xFF) << entry.names.front();
    }
    // 66 rows less the four generic ones with product id 0.
    EXPECT_EQ(productIds.size(), 62u);
}

TEST(USBDeviceDB, InterfaceKeysAndGenericFilters)
{
    EXPECT_EQ(DB::USBGUID, "usb-guid-magic");
    EXPECT_EQ(DB::HIDGUID, "hid-guid-magic");
    EXPECT_EQ(DB::VQDFUGUID, "iarnc-qxoa-phhps");
    EXPECT_EQ(DB::VQiAPGUID, "vqiap-guid-magic");
    EXPECT_EQ(DB::VQBulkDisplayGUID, "vqbd-guid-magic");
    EXPECT_EQ(DB::HIDDevices.type, eUSBDeviceTypeHID);
    EXPECT_EQ(DB::HIDDevices.vendorId, 0);
    EXPECT_EQ(DB::HIDDevices.osClassName, "IOHIDDevice");
    EXPECT_EQ(DB::VQUSBDevices.vendorId, DB::vendorId);
    EXPECT_EQ(DB::VQUSBDevices.guid, "usb-guid-magic");
    EXPECT_EQ(DB::PlenaraTamsorK61MK3BD.type, eUSBDeviceTypeBulkData);
    EXPECT_EQ(DB::PlenaraTamsorK61MK3BD.guid.size(), 38u);
    EXPECT_EQ(DB::PlenaraTamsorK61MK3BD.osClassName, "IOUSBDevice");
    EXPECT_EQ(DB::TamsorK32DFU.guid, "iarnc-qxoa-phhps");
    EXPECT_EQ(DB::PlenaraTamsorK88MK3.productId, 0x2120);
}

TEST(USBDeviceDB, LookupsByProductId)
{
    const struct {
        std::uint16_t productId;
        eUSBDeviceType type;
        const USBDeviceFilter* expected;
    } cases[] = {
        {0x2100, eUSBDeviceTypeUSB, &DB::PlenaraTamsorK49MK3},
        {0x2100, eUSBDeviceTypeBulkData, &DB::PlenaraTamsorK49MK3BD},
        {0x2100, eUSBDeviceTypeVendor, &DB::PlenaraTamsorK49MK3DFU},
        {0x2100, eUSBDeviceTypeAudio, nullptr},
        {0x2410, eUSBDeviceTypeHID, &DB::TamsorK32},
        {0, eUSBDeviceTypeUSB, nullptr},
        {0, eUSBDeviceTypeHID, nullptr},
        {0x2102, eUSBDeviceTypeVendor, nullptr},  // DFU-mode id
        {0x2102 & 0xFFF0, eUSBDeviceTypeVendor, &DB::PlenaraTamsorK49MK3DFU},
        {0xFFFF, eUSBDeviceTypeUSB, nullptr},
    };
    // The expected filters are compared by address, so an equal copy would not pass.
    for (const auto& c : cases)
        EXPECT_EQ(DB::getDeviceFilter(c.productId, c.type), c.expected) << std::hex << c.productId << " " << c.type;

    EXPECT_EQ(DB::getDeviceFilter(DB::vendorId, 0x2410, eUSBDeviceTypeUSB), &DB::TamsorK32);
    EXPECT_EQ(DB::getDeviceFilter(DB::vendorId, 0x2410, eUSBDeviceTypeBulkData), &DB::TamsorK32BD);
    // The sum is an int, so the cast brings it back to 16 bits. A right product id alone must not
    // be enough.
    EXPECT_EQ(DB::getDeviceFilter(static_cast<std::uint16_t>(DB::vendorId + 1), 0x2410, eUSBDeviceTypeUSB), nullptr);
    EXPECT_EQ(DB::getDeviceFilter(0, 0x2410, eUSBDeviceTypeUSB), nullptr);
    EXPECT_EQ(DB::getDeviceFilter(DB::vendorId, 0, eUSBDeviceTypeUSB), nullptr);
}

TEST(USBDeviceDB, LookupsByName)
{
    const struct {
        const char* name;
        eUSBDeviceType type;
        const USBDeviceFilter* expected;
    } cases[] = {
        {"pmxm3-61", eUSBDeviceTypeHID, &DB::PlenaraTamsorK61MK3},
        {"Plenara Tamsor K61 MK3", eUSBDeviceTypeHID, &DB::PlenaraTamsorK61MK3},
        {"PMXM3-61", eUSBDeviceTypeHID, nullptr},
        {"pmxm3-61 ", eUSBDeviceTypeHID, nullptr},
        {"USB", eUSBDeviceTypeUSB, &DB::USBDevices},
        {"HID", eUSBDeviceTypeHID, &DB::HIDDevices},
        {"USB", eUSBDeviceTypeHID, nullptr},
        {"VQHID", eUSBDeviceTypeUSB, &DB::VQHIDDevices},
        {"pmx32", eUSBDeviceTypeVendor, &DB::TamsorK32DFU},
        {"", eUSBDeviceTypeUSB, nullptr},
        {nullptr, eUSBDeviceTypeUSB, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DB::getDeviceFilterByName(c.name, c.type), c.expected) << (c.name ? c.name : "null");
    // The third name comes from the build's VQ_K32_CODE_WORD, so the test reads it from the table.
    EXPECT_EQ(DB::getDeviceFilterByName(DB::devices[28].names[2], eUSBDeviceTypeUSB), &DB::TamsorK32);
}

TEST(USBDeviceDB, EntriesByProductId)
{
    // Unlike the filter lookups, getEntry accepts 0 and gives the first generic row.
    ASSERT_NE(DB::getEntry(0), nullptr);
    EXPECT_STREQ(DB::getEntry(0)->names.front(), "USB Devices");
    const DB::Entry* k32 = DB::getEntry(0x2410);
    ASSERT_NE(k32, nullptr);
    EXPECT_EQ(k32, &DB::devices[28]);
    EXPECT_FALSE(k32->hasDisplay());
    EXPECT_EQ(k32->displayFormat, 0xFF);
    EXPECT_EQ(k32->attributeFlags, 0x06);
    EXPECT_EQ(k32->audio[0], 0xFF);
    EXPECT_EQ(DB::getEntry(0x2412), nullptr);

    // A copied entry shares the filters and the name texts, since both lists hold pointers.
    const DB::Entry copy = *k32;
    EXPECT_EQ(copy.filters, k32->filters);
    EXPECT_EQ(copy.names, k32->names);
}

// Payload lengths of every report of the model's layout text.
std::map<std::pair<char, int>, std::uint64_t> reportLengths(std::uint16_t productId)
{
    const DB::Entry* entry = DB::getEntry(productId);
    EXPECT_NE(entry, nullptr);
    EXPECT_NE(entry->reportLayout, nullptr);
    HIDReportLayout layout;
    EXPECT_TRUE(HIDReportLayout::parse(layout, entry->reportLayout));
    std::map<std::pair<char, int>, std::uint64_t> lengths;
    // The kind letter and the id form the key together, so an id used by two kinds would keep two
    // lengths.
    for (const HIDReportDescription& report : layout.reports)
        lengths[{static_cast<char>(report.kind), report.reportId}] = report.payloadSize();
    return lengths;
}

TEST(USBDeviceDB, ReportLayoutsOfTheModels)
{
    std::map<std::pair<char, int>, std::uint64_t> keyboard = {
        {{'I', 0x01}, 6},   {{'I', 0x02}, 27},  {{'I', 0x03}, 12},  {{'I', 0xAA}, 50},  {{'O', 0x80}, 42},
        {{'O', 0x81}, 30},  {{'O', 0x82}, 49},  {{'O', 0xA0}, 14},  {{'O', 0xA1}, 203}, {{'O', 0xA2}, 44},
        {{'O', 0xA3}, 144}, {{'O', 0xA4}, 128}, {{'O', 0xAF}, 2},   {{'O', 0xF3}, 1},   {{'O', 0xF4}, 32},
        {{'F', 0xD0}, 32},  {{'F', 0xD8}, 32},  {{'F', 0xD9}, 32},  {{'F', 0xF8}, 10},
    };
    EXPECT_EQ(reportLengths(0x2100), keyboard);
    // Output report 0x82 holds one byte per key, so only this length changes: 49, 61, then 88.
    keyboard[{'O', 0x82}] = 61;
    EXPECT_EQ(reportLengths(0x2110), keyboard);
    keyboard[{'O', 0x82}] = 88;
    EXPECT_EQ(reportLengths(0x2120), keyboard);

    // Starts from the 88-key lengths and replaces what differs; 0x82 falls from 88 to 32 and
    // feature report 0xF8 goes away.
    auto k32 = keyboard;
    k32[{'I', 0x01}] = 6;
    k32[{'I', 0x02}] = 22;
    k32[{'I', 0x03}] = 2;
    k32[{'I', 0x04}] = 6;
    k32[{'I', 0x05}] = 12;
    k32[{'I', 0xAA}] = 62;
    k32[{'O', 0x81}] = 18;
    k32[{'O', 0x82}] = 32;
    k32[{'O', 0x83}] = 26;
    k32[{'O', 0xA3}] = 72;
    k32.erase({'F', 0xF8});
    EXPECT_EQ(reportLengths(0x2410), k32);

    for (std::uint16_t productId : {0x2100, 0x2110, 0x2120, 0x2410}) {
        const std::string text = DB::getEntry(productId)->reportLayout;
        // Each text ends in exactly one space: the last character is one and the character before
        // it is not.
        EXPECT_EQ(text.back(), ' ');
        EXPECT_NE(text[text.size() - 2], ' ');
    }
}

}  // namespace
}  // namespace VQ::Kestrel2
