/*
 * Defines some libusb functions under their own names, so that calls from the program land here
 * first. Each wrapper notes or refuses the call under the mutex of one shared State, releases it,
 * and passes the call on to the next definition that dlsym finds. Tests set up failures with
 * failInit() and denyOpen() before the code under test runs, and read copies of the records
 * afterwards. Records accumulate for the life of the process.
 */
#include "kestrel2/usb/testing/libusb_spy.hpp"

#include <libusb.h>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace VQ::Kestrel2::Testing::LibUSBSpy {

namespace {

struct State {
    std::mutex mutex;
    int initError = 0;
    std::map<std::pair<std::uint8_t, std::uint8_t>, unsigned> deniedOpens;
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::chrono::steady_clock::time_point>> opens;
    std::vector<ControlCall> controls;
    std::vector<TransferCall> interrupts;
    std::vector<TransferCall> bulks;
};

// Constructed at the first call, so a libusb call made during static initialisation already finds
// it ready.
State& state()
{
    static State s;
    return s;
}

// RTLD_NEXT searches the objects loaded after this one. Calling the libusb function by its plain
// name would enter the wrapper again without end.
template <class Fn>
Fn* real(char const* name)
{
    return reinterpret_cast<Fn*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void failInit(int error)
{
    std::lock_guard lock(state().mutex);
    state().initError = error;
}

// Replaces the refusals still left for this device rather than adding to them; 0 cancels them.
void denyOpen(std::uint8_t bus, std::uint8_t address, unsigned times)
{
    std::lock_guard lock(state().mutex);
    state().deniedOpens[{bus, address}] = times;
}

std::vector<std::chrono::steady_clock::time_point> openAttempts(std::uint8_t bus, std::uint8_t address)
{
    std::lock_guard lock(state().mutex);
    // A device that was never opened gives an empty list.
    return state().opens[{bus, address}];
}

std::vector<ControlCall> controlCalls()
{
    std::lock_guard lock(state().mutex);
    return state().controls;
}

std::vector<TransferCall> interruptCalls()
{
    std::lock_guard lock(state().mutex);
    return state().interrupts;
}

std::vector<TransferCall> bulkCalls()
{
    std::lock_guard lock(state().mutex);
    return state().bulks;
}

}  // namespace VQ::Kestrel2::Testing::LibUSBSpy

using namespace VQ::Kestrel2::Testing::LibUSBSpy;

extern "C" {

int LIBUSB_CALL libusb_init(libusb_context** context)
{
    {
        // The lock covers only the check. Held across the real call, it would make other threads'
        // wrappers wait for libusb.
        std::lock_guard lock(state().mutex);
        if (state().initError != 0)
            return state().initError;
    }
    return real<decltype(libusb_init)>("libusb_init")(context);
}

int LIBUSB_CALL libusb_open(libusb_device* device, libusb_device_handle** handle)
{
    const std::pair key{libusb_get_bus_number(device), libusb_get_device_address(device)};
    {
        std::lock_guard lock(state().mutex);
        // Noted before the refusal, so refused attempts are listed too. After denyOpen with 2
        // times, two opens return LIBUSB_ERROR_ACCESS and the third reaches libusb, which makes
        // three entries.
        state().opens[key].push_back(std::chrono::steady_clock::now());
        if (unsigned& denied = state().deniedOpens[key]; denied > 0) {
            --denied;
            return LIBUSB_ERROR_ACCESS;
        }
    }
    return real<decltype(libusb_open)>("libusb_open")(device, handle);
}

int LIBUSB_CALL libusb_control_transfer(libusb_device_handle* handle, uint8_t requestType, uint8_t request,
                                        uint16_t value, uint16_t index, unsigned char* data, uint16_t length,
                                        unsigned int timeout)
{
    {
        std::lock_guard lock(state().mutex);
        // Noted before the transfer starts, so calls that fail or time out are included; the data
        // itself is not kept.
        state().controls.push_back({requestType, request, value, index, length, timeout});
    }
    return real<decltype(libusb_control_transfer)>("libusb_control_transfer")(handle, requestType, request, value,
                                                                              index, data, length, timeout);
}

int LIBUSB_CALL libusb_interrupt_transfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* data,
                                          int length, int* transferred, unsigned int timeout)
{
    {
        std::lock_guard lock(state().mutex);
        // This is the length asked for, not the number of bytes transferred.
        state().interrupts.push_back({endpoint, length, timeout});
    }
    return real<decltype(libusb_interrupt_transfer)>("libusb_interrupt_transfer")(handle, endpoint, data, length,
                                                                                  transferred, timeout);
}

int LIBUSB_CALL libusb_bulk_transfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* data,
                                     int length, int* transferred, unsigned int timeout)
{
    {
        std::lock_guard lock(state().mutex);
        state().bulks.push_back({endpoint, length, timeout});
    }
    return real<decltype(libusb_bulk_transfer)>("libusb_bulk_transfer")(handle, endpoint, data, length, transferred,
                                                                        timeout);
}

}  // extern "C"
