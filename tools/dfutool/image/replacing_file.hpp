#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace dfutool {

enum class ReplaceResult {
    eReplaced,
    eCannotCreate,  // no new file can be made beside `path`
    eCannotWrite,   // writing, closing or renaming failed
};

// Writes a file so that `path` only ever holds a complete file: `write` fills
// a new temporary file beside it, which then replaces `path` by a rename. When
// `write` returns false or any step fails, the temporary file is removed and
// an existing file at `path` is left as it was. A device or a pipe at `path`
// is written directly and stays what it is.
ReplaceResult replaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);

}  // namespace dfutool
