#include "dfutool/image/replacing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace dfutool {
namespace {

// Creates a new file beside `path` (permissions as for any new file, after
// the umask) and returns its name, or an empty name with errno set.
std::string createTemporaryBeside(const std::string& path, int& descriptor)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return {};
}

ReplaceOutcome writeInPlace(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return {ReplaceResult::eCannotCreate, errno};
    const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    return {written && closed ? ReplaceResult::eReplaced : ReplaceResult::eCannotWrite};
}

}  // namespace

ReplaceOutcome replaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return {ReplaceResult::eCannotCreate, EISDIR};
        // A device or a pipe is written where it is: renaming a file over it
        // would put a regular file in its place.
        if (!S_ISREG(status.st_mode))
            return writeInPlace(path, write);
    }
    int descriptor = -1;
    const std::string temporary = createTemporaryBeside(path, descriptor);
    if (temporary.empty())
        return {ReplaceResult::eCannotCreate, errno};
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        std::remove(temporary.c_str());
        return {ReplaceResult::eCannotCreate, error};
    }
    const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return {ReplaceResult::eCannotWrite};
    }
    return {ReplaceResult::eReplaced};
}

}  // namespace dfutool
