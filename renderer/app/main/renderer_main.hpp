#pragma once

#include <functional>

namespace vq::odr::renderer {

class RendererApplication;

// The renderer's start-up, from the command line to the end of the event
// loop: version report or tracer list (returns 0), the boot splash ended, the
// board prepared (exit code 5 when that fails), the crash handler installed,
// the start path chosen, the application built and the event loop run.
// Returns the event loop's result once the application has been torn down.
//
// `beforeEventLoop` runs on the GUI thread once the application exists, just
// before the event loop starts; the board stand-in hooks its own
// termination in there.
int runRenderer(int& argc, char** argv, const std::function<void(RendererApplication&)>& beforeEventLoop = {});

}  // namespace vq::odr::renderer
