#include "qml/accessible/display_accessible_mediator.hpp"

#include <utility>

namespace vq::odr::renderer {

DisplayAccessibleMediator::DisplayAccessibleMediator(event_thread_dispatcher dispatch) : dispatch_(std::move(dispatch))
{
}

void DisplayAccessibleMediator::addButtonRowObserver(std::shared_ptr<pmx::common_button_row_model::observer> observer)
{
    buttonObservers_.add(std::move(observer));
}

void DisplayAccessibleMediator::addErpRowObserver(std::shared_ptr<pmx::common_erp_row_model::observer> observer)
{
    erpObservers_.add(std::move(observer));
}

void DisplayAccessibleMediator::addScreenObserver(std::shared_ptr<pmx::accessible_screen_model::observer> observer)
{
    screenObservers_.add(std::move(observer));
}

void DisplayAccessibleMediator::forceUpdate()
{
    // The mediator lives as long as the application.
    dispatch_([this] { notifyAll(); });
}

void DisplayAccessibleMediator::notifyAll() const
{
    buttonObservers_.for_each([this](auto& observer) { observer.all_buttons_changed(buttons_); });
    erpObservers_.for_each([this](auto& observer) { observer.all_erps_changed(erps_); });
    screenObservers_.for_each([this](auto& observer) { observer.screen_changed(screen_); });
}

}  // namespace vq::odr::renderer
