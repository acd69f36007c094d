#pragma once

namespace VQ::GP::DETAIL {

// Exclusive advisory locks on open files (flock). The lock calls of the
// process run one at a time. Failures other than "held elsewhere" write one
// "filesystem: <reason>" line to standard error.
bool lockFile(int fd, bool wait);
bool unlockFile(int fd);

}  // namespace VQ::GP::DETAIL
