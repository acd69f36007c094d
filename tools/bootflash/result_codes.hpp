#pragma once

// The results of the bootloader host protocol.
namespace bootflash {

enum Result : int {
    eSuccess = 0,
    eFileError = 1,            // the file cannot be read
    eEndOfFile = 2,            // internal: ends the row loop normally
    eInvalidLength = 3,        // a row line too short or of odd length
    eInvalidData = 4,          // a malformed response, or a row whose byte count is wrong
    eInvalidCommand = 5,       // a row line that does not begin with ':'
    eWrongDevice = 6,          // the silicon id or revision differs from the file's
    eWrongVersion = 7,         // bootloader version not supported
    eChecksumMismatch = 8,     // header unreadable, row or application checksum wrong, application not valid
    eInvalidArray = 9,         // an array id above 3
    eInvalidRow = 10,          // a row outside its array
    eActiveApplication = 12,   // the slot to program is the active one
    eAborted = 255,
    eTransportError = 0x2000,  // OR the transport's code
    eBootloaderError = 0x4000, // plus the status of a response
};

}  // namespace bootflash
