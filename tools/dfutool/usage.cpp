#include "dfutool/usage.hpp"

#include "dfutool/usage_banner.hpp"
#include "kestrel2/devices/usb_device_db.hpp"

#include <string>

#ifndef VQ_TOOLS_VERSION
#error "VQ_TOOLS_VERSION (the tools' version text) must be set by the build"
#endif

namespace dfutool {

void printDeviceNames(std::ostream& out)
{
    using VQ::Kestrel2::USBDeviceDB;
    for (auto const& entry : USBDeviceDB::devices) {
        bool hasDFU = false;
        for (auto const* filter : entry.filters)
            hasDFU |= filter->type == VQ::Kestrel2::eUSBDeviceTypeVendor;
        if (!hasDFU || entry.names.empty())
            continue;
        out << "                   '" << entry.names.front() << "', ";
        for (std::size_t i = 1; i < entry.names.size(); ++i)
            out << (i > 1 ? ", " : "") << entry.names[i];
        out << "\n";
    }
}

void printUsage(std::ostream& out, bool help)
{
    out << "\n" << usageBanner() << "\n\n"
        << "    VQ DFU Tool\n"
        << "    Version " << VQ_TOOLS_VERSION << "\n"
        << "    Copyright (c) Varquist. All rights reserved.\n\n"
        << "    Usage: VQDFUTool [options]\n\n"
        << "      options:  -h[elp]\n"
        << "                -l[ist]\n"
        << "                -d[evice] Name | USBID\n"
        << "                -s[erial] Serial\n"
        << "                -w[rite] [<format> [<index>]] <firmware file>\n"
        << "                -r[ead]  [<format> [<index>]] <firmware file>\n"
        << "                -i[nfo]  <firmware file>\n"
        << "                -u[sbdescr]\n"
        << "                -f[orce]\n"
        << "                -c[ommand] <Cmd>\n"
        << "                -b[atch]   <command file>\n"
        << "                -t[race]   <level>\n\n";
    if (help) {
        out << "    Help:\n\n"
            << "     -list:     list all connected devices\n"
            << "     -device:   select the device, Name can be\n";
        printDeviceNames(out);
        out << "                alternatively you can specify the device USB ID\n"
            << "     -serial:   provide serial number (in case of multiple devices)\n"
            << "     -write:    write <firmware file> to device\n"
            << "                  <format> can be DFU, SF2R, FPGA, PIC or IMG\n"
            << "                    (non-DFU forces usage of VQ vendor request 0x1C)\n"
            << "                  <index>: if <format> is not DFU or SF2R, you can specify\n"
            << "                            a custom firmware index (0..7)\n"
            << "     -read:     dump device firmware into <firmware file>\n"
            << "     -info:     show information about <firmware file>\n"
            << "     -usbdescr: dump device descriptors to console\n"
            << "     -force:    force to write <firmware file> to device\n"
            << "     -command:  send command <cmd> to device, where <cmd> is\n"
            << "                  detach | getstatus | clrstatus | getstate | abort |\n"
            << "                  resetdevice | resetintodfu | resetfromdfu |\n"
            << "                  revertfactory \n"
            << "     -batch:    read a sequence of operations out of <command file>\n"
            << "                and execute them without returning from DFU mode\n"
            << "                  valid operations are -write, -read, -command,\n"
            << "                   -sleep <ms>\n"
            << "     -trace:    configure verbosity\n"
            << "                  info | error | fault | silent\n\n";
    }
    out << usageBanner() << "\n\n";
    out.flush();
}

}  // namespace dfutool
