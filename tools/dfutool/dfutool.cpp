#include "dfutool/dfutool.hpp"

#include "dfutool/actions.hpp"
#include "dfutool/batch_file.hpp"
#include "dfutool/device_search.hpp"
#include "dfutool/usage.hpp"
#include "gp/diagnostics/debug_notes.hpp"
#include "gp/init.hpp"
#include "kestrel2/logging.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/input_file.hpp"
#include "toolcli/usage_error.hpp"

#include <iostream>

namespace dfutool {

namespace {

// The firmware files that a write, alone or in the batch, is to send.
bool writtenFilesReadable(Options const& options)
{
    bool readable = options.action != eActionWrite || toolcli::checkInputFile(options.path, std::cerr);
    for (auto const& step : options.batch)
        readable &= writtenFilesReadable(step);
    return readable;
}

int runActions(Options const& options)
{
    if (options.action == eActionInfo)
        return executeAction(nullptr, options, false) ? eExitSuccess : eExitActionFailed;
    auto devices = findDevices(options);
    if (devices.empty()) {
        // Only a listing of every device there is is complete without one.
        const bool nothingNeeded = options.action == eActionList && !options.deviceFilter;
        (nothingNeeded ? std::cout : std::cerr) << "No supported devices found." << std::endl;
        return nothingNeeded ? eExitSuccess : eExitActionFailed;
    }
    bool succeeded = true;
    for (auto& device : devices) {
        succeeded &= executeAction(device.get(), options, false);
        device->disconnect();
    }
    return succeeded ? eExitSuccess : eExitActionFailed;
}

}  // namespace

int run(int argc, char** argv)
{
    if (toolcli::printVersionIfAsked(argc, argv, "VQDFUTool", std::cout))
        return eExitSuccess;
    const auto arguments = toolcli::withShortHelp(argc, argv);
    Options options;
    if (!parseCommandLine(options, argc, arguments.data(), false) || options.action == eActionHelp) {
        toolcli::reportUsageError(std::cerr, options.problem);
        printUsage(std::cout, options.action == eActionHelp);
        return eExitUsage;
    }
    if (options.action == eActionBatch && !readBatchFile(options, true))
        return eExitBatchFile;
    if (!writtenFilesReadable(options))
        return eExitActionFailed;

    VQ::GP::unsetLocaleEnvironment();
    // The library's platform notes belong to the debug trace level (-t debug).
    VQ::GP::setDebugNotesShown(VQ::Kestrel2::Logging::isReported(VQ::Kestrel2::Logging::debug));
    VQ::GP::init("vqdt", "vqdfutool");
    VQ::Kestrel2::Logging::setDestinationStream(&std::cerr);
    VQ::Kestrel2::Logging::initAllowedCategories();
    std::cout << std::endl;
    const int result = runActions(options);
    std::cout << std::endl;
    VQ::GP::deInit();
    return result;
}

}  // namespace dfutool
