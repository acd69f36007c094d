#include "viewmodels/browser/testing/filter_list_log_probe.hpp"

#include "viewmodels/browser/browser_items.hpp"
#include "viewmodels/browser/filter_list.hpp"

#include <QObject>

namespace vq::odr::renderer::testing {

void select_past_the_filter_items()
{
    QObject owner;
    FilterList<Product> list(&owner);
    list.select(3);
}

bool built_against_the_logging_library()
{
#ifdef SPDLOG_COMPILED_LIB
    return true;
#else
    return false;
#endif
}

}  // namespace vq::odr::renderer::testing
