#pragma once

// A unit built as a user of the view models builds its own, linked to
// nothing but them: what it logs through their headers shows which logger
// registry it reached.
namespace vq::odr::renderer::testing {

// Asks an empty filter list for its fourth item, which logs a critical line.
void select_past_the_filter_items();

// Whether the unit was built against the logging library rather than with a
// header-only copy of it, whose registry of loggers would be its own. (In a
// sanitized build the program's loggers still reach such a copy, as the
// program exports its symbols.)
bool built_against_the_logging_library();

}  // namespace vq::odr::renderer::testing
