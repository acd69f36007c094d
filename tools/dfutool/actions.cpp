#include "dfutool/actions.hpp"

#include "kestrel2/usb/dump/descriptor_dump.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace dfutool {

namespace {

using VQ::Kestrel2::DFUDevice;
namespace DFU = VQ::Kestrel2::DFU;

bool sendCommand(DFUDevice& device, std::uint8_t command)
{
    switch (command) {
    case 0: return device.sendDFUDetach();
    case DFU::eGetStatus: {
        DFU::GetStatus status;
        if (!device.getDFUStatus(status)) {
            std::cerr << "Failed." << std::endl;
            return false;
        }
        printDFUStatus(std::cout, status);
        return true;
    }
    case DFU::eClearStatus: return device.sendDFUClearStatus();
    case DFU::eGetState: {
        std::uint8_t state = 0;
        const bool read = device.getDFUState(state);
        if (read)
            std::cerr << "State: " << DFU::stateName(state);
        else
            std::cerr << "Failed.";
        std::cerr << std::endl;
        return read;
    }
    case DFU::eAbort: return device.sendDFUAbort();
    case 0xF0: return device.resetDevice();
    case 0xF1: return device.revertFactory();
    case 0xF2: return device.resetIntoDFU();
    case 0xF3: return device.resetFromDFU();
    default: std::cerr << "Invalid command." << std::endl; return false;
    }
}

bool runBatch(DFUDevice& device, Options const& options)
{
    bool succeeded = true;
    for (auto const& step : options.batch)
        succeeded &= executeAction(&device, step, true);
    if (device.isConnected() && device.getMode() == DFUDevice::eModeDFU) {
        std::cerr << "-> Rebooting device." << std::endl;
        succeeded &= device.returnToAPPMode();
    }
    return succeeded;
}

void sleep(std::uint32_t milliseconds)
{
    std::cerr << "-> Sleeping for " << milliseconds << " ms." << std::endl;
    // Sleeps on after a signal interrupted it.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

bool executeAction(DFUDevice* device, Options const& options, bool inBatch)
{
    if (options.action == eActionInfo)
        return showImageInfo(options);
    if (options.action == eActionNone)
        return true;
    if (!device)
        return false;
    switch (options.action) {
    case eActionList: return printDevice(*device);
    case eActionWrite: return writeFirmware(*device, options, inBatch);
    case eActionRead: return readFirmware(*device, options, inBatch);
    case eActionUSBDescriptors:
        VQ::Kestrel2::USB::dumpDescriptors(*device, VQ::Kestrel2::USB::eDumpDevice |
                                                        VQ::Kestrel2::USB::eDumpConfiguration);
        return true;
    case eActionCommand: return sendCommand(*device, options.command);
    case eActionBatch: return runBatch(*device, options);
    case eActionSleep: sleep(options.sleepMs); return true;
    default: return false;
    }
}

bool enterDFUMode(DFUDevice& device)
{
    std::cerr << "-> sending DFU_DETACH..." << std::endl;
    if (device.sendDFUDetach()) {
        std::cerr << "-> done.\n-> Waiting for device to re-enumerate..." << std::endl;
        std::uint8_t mode = 0, attributes = 0;
        std::uint16_t detachTimeout = 0, transferSize = 0;
        if (device.reconnectInDFUMode() && device.getDFUInfo(mode, attributes, detachTimeout, transferSize) &&
            transferSize != 0) {
            std::cerr << "-> done." << std::endl;
            return true;
        }
    }
    std::cerr << "-> ERROR!" << std::endl;
    return false;
}

void printVersion(std::ostream& out, std::uint16_t version)
{
    char text[40];
    if (version < 256)
        out << version << ", ";
    std::snprintf(text, sizeof text, "0x%04x, %d.%c.%c", version, version >> 8, '0' + (version >> 4 & 0x0F),
                  '0' + (version & 0x0F));
    out << text;
}

bool printDevice(DFUDevice& device)
{
    auto const& info = device.getUSBDeviceInfo();
    char ids[32];
    std::snprintf(ids, sizeof ids, "0x%04x - 0x%04x", info.vendorId, info.productId);
    std::cout << ids << "\n" << info.manufacturer << "\n" << info.product << "\n" << info.serialNumber << "\n"
              << "Firmware Rev. ";
    printVersion(std::cout, info.version);
    std::cout << "\n\n";
    std::uint8_t mode = 0, attributes = 0;
    std::uint16_t detachTimeout = 0, transferSize = 0;
    const bool known = device.getDFUInfo(mode, attributes, detachTimeout, transferSize);
    if (known)
        std::cout << "DFU Mode:       " << DFUDevice::modeName(mode) << "\n"
                  << "Attributes:     " << DFUDevice::attributesName(attributes) << "\n"
                  << "Detach Timeout: " << detachTimeout << " ms\n"
                  << "Transfer Size:  " << transferSize << " bytes\n";
    else
        std::cout << "   *** Error getting DFU info\n";
    std::cout << std::endl;
    return known;
}

void printDFUStatus(std::ostream& out, DFU::GetStatus const& status)
{
    out << "Status:         " << DFU::statusName(status.bStatus) << "\n"
              << "State:          " << DFU::stateName(status.bState) << "\n"
              << "Poll Timeout:   " << status.bwPollTimeout << " ms" << std::endl;
}

}  // namespace dfutool
