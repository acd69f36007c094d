/*
 * Supplies the texts of the tool's usage and help output and leaves the printing to
 * toolcli::printUsage. The list of device names is not written here: a filter function picks the
 * rows of the device table that belong in it.
 */
#include "hidtool/options.hpp"

#include "toolcli/family_options.hpp"
#include "toolcli/usage_text.hpp"

namespace hidtool {

namespace {

// The rows that -d can name: a product id and a HID filter.
bool isNamedHIDProduct(VQ::Kestrel2::USBDeviceDB::Entry const& entry)
{
    // Both conditions are needed: a row with product id 0 is left out even when it has a HID
    // filter.
    return entry.productId != 0 && toolcli::hasFilter(entry, VQ::Kestrel2::eUSBDeviceTypeHID);
}

}  // namespace

void printUsage(std::ostream& out, bool help)
{
    toolcli::UsageText text;
    text.title = "VQ HID Device / Driver Test Tool";
    text.version = toolcli::projectVersion();
    // The indentation is part of the text, and the lines carry no line ends of their own. The
    // program tests compare the first line exactly, including its four leading spaces.
    text.usage = {
        "    Usage: VQHIDTool -d[evice] <Name | USBID> [options]",
        "",
        "      options:  -h[elp]",
        "                -s[erial] Serial",
        "                -i[nfo]",
        "                -m[onitor] [control | pad | jogwheel | touch | silent]",
        "                -r[ead]   [feature] ReportID",
        "                -w[rite]  [feature] ReportID [Data* | <filename>]",
        "                -t[est]   basic | display | user",
        "                -p[lain]",
        "                -l[ua] <filename>",
        "                -o[ut] <filename>",
        "",
    };
    // This line leads into the device names, and the first line of helpAfterDevices continues the
    // sentence behind them, so the three parts have to be changed together.
    text.helpBeforeDevices = {"     -device:   select the device, Name can be"};
    // Called for table rows to decide whether they are listed, so a new HID product in the table
    // appears in the help without a change here.
    text.deviceRows = isNamedHIDProduct;
    text.helpAfterDevices = {
        "                alternatively you can specify the device USB ID",
        "     -serial:   provide serial number (in case of multiple devices)",
        "     -info:     get device info",
        "     -monitor:  monitor device events on stdout",
        "                 optionally provide one or more report flag:",
        "                   control  - Control Reports  (0x01 .. 0x0F)",
        "                   pad      - Pad Reports      (0x20)",
        "                   jogwheel - Jogwheel Reports (0x30 .. 0x3F)",
        "                   touch    - Touch Reports    (0x40 .. 0x4F)",
        "                   silent   - silent mode",
        "     -read:     get the Input / Feature Report with ReportID from the device",
        "     -write:    send an Output / Feature Report with ReportID to the device",
        "                   data can be provided on the command line or in a file",
        "     -test:     perform tests",
        "                   basic   - basic device I/O tests",
        "                   display - device display tests",
        "                   user    - user data dump / check",
        "     -plain:    do not parse reports, provide plain (raw) hex byte data",
        "     -lua:      execute a LUA script",
        "     -out:      dump data additionally to file <filename> (-read only)",
        "",
    };
    // The help flag selects between the short usage and the full text. The exit status is not
    // decided here.
    toolcli::printUsage(out, text, help);
}

}  // namespace hidtool
