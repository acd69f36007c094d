#pragma once

#include <string>

namespace VQ::UIA {
class Picture;
}

namespace displaytool {

enum class PictureFileResult { Loaded, CannotOpen, CannotRead };

// Reads a Windows bitmap or, failing that, any picture the picture library
// reads by content (PNG, JPEG, Targa); the file is closed before it returns.
PictureFileResult readPictureFile(VQ::UIA::Picture& picture, std::string const& path);

// readPictureFile, true when the picture was read.
bool loadPictureFile(VQ::UIA::Picture& picture, std::string const& path);

}  // namespace displaytool
