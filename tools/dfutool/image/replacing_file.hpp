#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace dfutool {

enum class ReplaceResult {
    eReplaced,
    eCannotCreate,  // `path` is a folder, or no new file can be made beside it
    eCannotWrite,   // writing, closing or renaming failed
};

struct ReplaceOutcome {
    ReplaceResult result;
    int error = 0;  // with eCannotCreate, why: the errno value, EISDIR for a folder
};

// Writes a file so that `path` only ever holds a complete file: `write` fills
// a new temporary file beside it, which then replaces `path` by a rename. When
// `write` returns false or any step fails, the temporary file is removed and
// an existing file at `path` is left as it was. A device or a pipe at `path`
// is written directly and stays what it is. A folder at `path` is refused
// before `write` is called.
ReplaceOutcome replaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);

}  // namespace dfutool
