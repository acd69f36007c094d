#include "usbtool/usage.hpp"

#include "toolcli/family_options.hpp"
#include "toolcli/usage_text.hpp"

namespace usbtool {

void printUsage(std::ostream& out, bool help)
{
    toolcli::UsageText text;
    text.title = "VQ USB Device / Driver Test Tool";
    text.version = toolcli::projectVersion();
    text.usage = {
        "    Usage: VQUSBTool -d[evice] <Name | USBID> [options]",
        "",
        "      options:  -h[elp]",
        "                -s[erial] Serial",
        "                -i[nfo]",
        "                -t[est]",
        "                -u[sbdescr]",
        "                -r[ead]  <Type> <Recipient> bRequest wValue wIndex DataSize",
        "                -w[rite] <Type> <Recipient> bRequest wValue wIndex [DataSize Data* | <filename>]",
        "                -o[ut] <filename>",
        "",
    };
    text.helpBeforeDevices = {"     -device:   select the device, Name can be"};
    text.deviceRows = toolcli::hasDFUFilter;
    text.helpAfterDevices = {
        "                alternatively you can specify the device USB ID",
        "     -serial:   provide serial number (in case of multiple devices)",
        "     -info:     get device info",
        "     -usbdescr: dump device descriptors to console",
        "     -test: test a number of VQ Vendor specific requests",
        "     -r[ead]  <Type> <Recipient> bRequest wValue wIndex DataSize",
        "        send a read request to the device",
        "     -w[rite] <Type> <Recipient> bRequest wValue wIndex DataSize Data",
        "        send a write request to the device",
        "          <Type>:      S[tandard] | C[lass] | V[endor]",
        "          <Recipient>: D[evice] | I[nterface] | E[ndpoint]",
        "          bRequest:    byte value (dec or hex)",
        "          wValue:      word value (dec or hex)",
        "          wIndex:      word value (dec or hex)",
        "          DataSize:    byte value (dec or hex)",
        "          Data:        <DataSize> bytes values (dec or hex)",
        "          filename:    name of a file containing the data",
        "     -out: dump data additionally to file <filename> (-read only)",
        "",
    };
    toolcli::printUsage(out, text, help);
}

}  // namespace usbtool
