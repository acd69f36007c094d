#include "app/startup/global_thread_pool.hpp"

namespace vq::odr::renderer {

QThreadPool& global_thread_pool()
{
    static QThreadPool pool;
    return pool;
}

}  // namespace vq::odr::renderer
