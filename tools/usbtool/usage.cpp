#include "usbtool/usage.hpp"

#include "dfutool/usage.hpp"
#include "dfutool/usage_banner.hpp"

#ifndef VQ_TOOLS_VERSION
#error "VQ_TOOLS_VERSION (the tools' version text) must be set by the build"
#endif

namespace usbtool {

void printUsage(std::ostream& out, bool help)
{
    out << "\n" << dfutool::usageBanner() << "\n\n"
        << "    VQ USB Device / Driver Test Tool\n"
        << "    Version " << VQ_TOOLS_VERSION << "\n\n"
        << "    Usage: VQUSBTool -d[evice] <Name | USBID> [options]\n\n"
        << "      options:  -h[elp]\n"
        << "                -s[erial] Serial\n"
        << "                -i[nfo]\n"
        << "                -t[est]\n"
        << "                -u[sbdescr]\n"
        << "                -r[ead]  <Type> <Recipient> bRequest wValue wIndex DataSize\n"
        << "                -w[rite] <Type> <Recipient> bRequest wValue wIndex [DataSize Data* | <filename>]\n"
        << "                -o[ut] <filename>\n\n";
    if (help) {
        out << "    Help:\n\n"
            << "     -device:   select the device, Name can be\n";
        dfutool::printDeviceNames(out);
        out << "                alternatively you can specify the device USB ID\n"
            << "     -serial:   provide serial number (in case of multiple devices)\n"
            << "     -info:     get device info\n"
            << "     -usbdescr: dump device descriptors to console\n"
            << "     -test: test a number of VQ Vendor specific requests\n"
            << "     -r[ead]  <Type> <Recipient> bRequest wValue wIndex DataSize\n"
            << "        send a read request to the device\n"
            << "     -w[rite] <Type> <Recipient> bRequest wValue wIndex DataSize Data\n"
            << "        send a write request to the device\n"
            << "          <Type>:      S[tandard] | C[lass] | V[endor]\n"
            << "          <Recipient>: D[evice] | I[nterface] | E[ndpoint]\n"
            << "          bRequest:    byte value (dec or hex)\n"
            << "          wValue:      word value (dec or hex)\n"
            << "          wIndex:      word value (dec or hex)\n"
            << "          DataSize:    byte value (dec or hex)\n"
            << "          Data:        <DataSize> bytes values (dec or hex)\n"
            << "          filename:    name of a file containing the data\n"
            << "     -out: dump data additionally to file <filename> (-read only)\n\n";
    }
    out << dfutool::usageBanner() << "\n\n";
    out.flush();
}

}  // namespace usbtool
