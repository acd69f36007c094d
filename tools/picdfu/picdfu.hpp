#pragma once

#include "toolcli/exit_codes.hpp"

#include "picdfu/image_record.hpp"

#include <iosfwd>
#include <string>

namespace VQ::UIA {
class Picture;
}

// picdfu: pictures named by a YAML description to one IMG firmware image file.
namespace picdfu {

// The values `run` returns; the exit status is their low 8 bits.
enum Result : int {
    eSuccess = 0,
    eDescriptionNotFound = -1,
    eInvalidDescription = toolcli::eExitFailed,  // not YAML, or not a description
    ePictureError = -3,
    eWriteError = -4,
    eBlobTooLarge = -5,
    eUsageError = -10,
};

void printUsage(std::ostream& out);

// The description's path with the extension of its file name replaced by
// ".dfu" (appended when it has none), in the description's folder; ".dfu"
// is appended once more where that would name the description itself.
std::string defaultOutputName(const std::string& descriptionPath);

// Reads a Windows bitmap, or else a PNG, JPEG or Targa picture.
bool loadPicture(const std::string& path, VQ::UIA::Picture& picture);

// Replaces the file at `path` by one holding `bytes`, or leaves it as it was
// and says so in one line on standard error, with the system's reason where
// the file could not be made.
bool writeFile(const std::string& path, const Bytes& bytes);

// The whole program.
int run(int argc, char** argv);

}  // namespace picdfu
