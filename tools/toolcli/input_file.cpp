#include "toolcli/input_file.hpp"

#include "toolcli/open_failure.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace toolcli {

std::optional<Unreadable> whyUnreadable(std::string const& path)
{
    // Without O_NONBLOCK a pipe without a writer would hold the tool here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Unreadable{error, openFailureReason(error)};
    }
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    ::close(fd);
    if (folder)
        return Unreadable{EISDIR, openFailureReason(EISDIR)};
    return std::nullopt;
}

bool checkInputFile(std::string const& path, std::ostream& errors)
{
    const auto unreadable = whyUnreadable(path);
    if (!unreadable)
        return true;
    if (unreadable->error == EISDIR)
        errors << "-> ERROR: '" << path << "' is a folder." << std::endl;
    else
        errors << failedToOpen(path, unreadable->error) << std::endl;
    return false;
}

}  // namespace toolcli
