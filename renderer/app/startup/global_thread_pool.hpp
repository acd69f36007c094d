#pragma once

#include <QThreadPool>

namespace vq::odr::renderer {

// The renderer's global thread pool: the update or factory-data task, the
// housekeeping job. It lives as long as the process, independent of the Qt
// application, whose own global pool ends for good with the first
// application object.
QThreadPool& global_thread_pool();

}  // namespace vq::odr::renderer
