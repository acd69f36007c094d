#include "hidtool/options.hpp"

#include "dfutool/usage_banner.hpp"
#include "kestrel2/devices/usb_device_db.hpp"

#include <ostream>

#ifndef VQ_TOOLS_VERSION
#error "VQ_TOOLS_VERSION (the tools' version text) must be set by the build"
#endif

namespace hidtool {

namespace {

// The rows that -d can name: a product id and a HID filter.
void printDeviceNames(std::ostream& out)
{
    using VQ::Kestrel2::USBDeviceDB;
    for (auto const& entry : USBDeviceDB::devices) {
        bool hasHID = false;
        for (auto const* filter : entry.filters)
            hasHID |= filter->type == VQ::Kestrel2::eUSBDeviceTypeHID;
        if (entry.productId == 0 || !hasHID || entry.names.empty())
            continue;
        out << "                   '" << entry.names.front() << "', ";
        for (std::size_t i = 1; i < entry.names.size(); ++i)
            out << (i > 1 ? ", " : "") << entry.names[i];
        out << "\n";
    }
}

}  // namespace

void printUsage(std::ostream& out, bool help)
{
    out << "\n" << dfutool::usageBanner() << "\n\n"
        << "    VQ HID Device / Driver Test Tool\n"
        << "    Version " << VQ_TOOLS_VERSION << "\n\n"
        << "    Usage: VQHIDTool -d[evice] <Name | USBID> [options]\n\n"
        << "      options:  -h[elp]\n"
        << "                -s[erial] Serial\n"
        << "                -i[nfo]\n"
        << "                -m[onitor] [control | pad | jogwheel | touch | silent]\n"
        << "                -r[ead]   [feature] ReportID\n"
        << "                -w[rite]  [feature] ReportID [Data* | <filename>]\n"
        << "                -t[est]   basic | display | user\n"
        << "                -p[lain]\n"
        << "                -l[ua] <filename>\n"
        << "                -o[ut] <filename>\n\n";
    if (help) {
        out << "    Help:\n\n"
            << "     -device:   select the device, Name can be\n";
        printDeviceNames(out);
        out << "                alternatively you can specify the device USB ID\n"
            << "     -serial:   provide serial number (in case of multiple devices)\n"
            << "     -info:     get device info\n"
            << "     -monitor:  monitor device events on stdout\n"
            << "                 optionally provide one or more report flag:\n"
            << "                   control  - Control Reports  (0x01 .. 0x0F)\n"
            << "                   pad      - Pad Reports      (0x20)\n"
            << "                   jogwheel - Jogwheel Reports (0x30 .. 0x3F)\n"
            << "                   touch    - Touch Reports    (0x40 .. 0x4F)\n"
            << "                   silent   - silent mode\n"
            << "     -read:     get the Input / Feature Report with ReportID from the device\n"
            << "     -write:    send an Output / Feature Report with ReportID to the device\n"
            << "                   data can be provided on the command line or in a file\n"
            << "     -test:     perform tests\n"
            << "                   basic   - basic device I/O tests\n"
            << "                   display - device display tests\n"
            << "                   user    - user data dump / check\n"
            << "     -plain:    do not parse reports, provide plain (raw) hex byte data\n"
            << "     -lua:      execute a LUA script\n"
            << "     -out:      dump data additionally to file <filename> (-read only)\n\n";
    }
    out << dfutool::usageBanner() << "\n\n";
    out.flush();
}

}  // namespace hidtool
