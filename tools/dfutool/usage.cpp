#include "dfutool/usage.hpp"

#include "toolcli/family_options.hpp"
#include "toolcli/usage_text.hpp"

namespace dfutool {

void printUsage(std::ostream& out, bool help)
{
    toolcli::UsageText text;
    text.title = "VQ DFU Tool";
    text.version = toolcli::projectVersion();
    text.notice = "Copyright (c) Varquist. All rights reserved.";
    text.usage = {
        "    Usage: VQDFUTool [options]",
        "",
        "      options:  -h[elp]",
        "                -l[ist]",
        "                -d[evice] Name | USBID",
        "                -s[erial] Serial",
        "                -w[rite] [<format> [<index>]] <firmware file>",
        "                -r[ead]  [<format> [<index>]] <firmware file>",
        "                -i[nfo]  <firmware file>",
        "                -u[sbdescr]",
        "                -f[orce]",
        "                -c[ommand] <Cmd>",
        "                -b[atch]   <command file>",
        "                -t[race]   <level>",
        "",
    };
    text.helpBeforeDevices = {
        "     -list:     list all connected devices",
        "     -device:   select the device, Name can be",
    };
    text.deviceRows = toolcli::hasDFUFilter;
    text.helpAfterDevices = {
        "                alternatively you can specify the device USB ID",
        "     -serial:   provide serial number (in case of multiple devices)",
        "     -write:    write <firmware file> to device",
        "                  <format> can be DFU, SF2R, FPGA, PIC or IMG",
        "                    (non-DFU forces usage of VQ vendor request 0x1C)",
        "                  <index>: if <format> is not DFU or SF2R, you can specify",
        "                            a custom firmware index (0..7)",
        "     -read:     dump device firmware into <firmware file>",
        "     -info:     show information about <firmware file>",
        "     -usbdescr: dump device descriptors to console",
        "     -force:    force to write <firmware file> to device",
        "     -command:  send command <cmd> to device, where <cmd> is",
        "                  detach | getstatus | clrstatus | getstate | abort |",
        "                  resetdevice | resetintodfu | resetfromdfu |",
        "                  revertfactory ",
        "     -batch:    read a sequence of operations out of <command file>",
        "                and execute them without returning from DFU mode",
        "                  valid operations are -write, -read, -command,",
        "                   -sleep <ms>",
        "     -trace:    configure verbosity",
        "                  info | error | fault | silent",
        "",
    };
    toolcli::printUsage(out, text, help);
}

}  // namespace dfutool
