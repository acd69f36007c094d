#pragma once

#include "base/util/nonnull_function.hpp"
#include "board/io/abstract_io_mediator.hpp"

namespace vq::odr::renderer {

// The I/O mediator as the application's parts see it: the one path to and
// from the coprocessor, and the queue into the GUI thread.
class AbstractApplicationIOMediator : public AbstractIOMediator {
public:
    // Queues the job for the GUI thread. Any thread.
    virtual void dispatchOnMainThread(vq::nonnull_function<void()> job) = 0;
};

}  // namespace vq::odr::renderer
