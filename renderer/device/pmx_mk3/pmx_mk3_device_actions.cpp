/*
 * Carries out two kinds of device action: it stores or takes back the models that clients publish,
 * and it switches the screen page by moving observers between models. setOdrModel fills the member
 * slots and setPage reads them, first detaching page observers and then attaching and notifying
 * those the new page needs. Both therefore share the slots and the observers in display_. Client
 * models may be absent, so their slots are checked before an observer is attached, whereas
 * settingsModel_, fluxplayEngineModel_ and globalPlayAssistModel_ are used unchecked and must be
 * set before a page is.
 */
#include "device/pmx_mk3/pmx_mk3.hpp"

#include "base/util/overloaded.hpp"
#include "qml/screen/device_display_model.hpp"
#include "settings/notifications/notification_model.hpp"

#include <spdlog/spdlog.h>

#include <exception>
#include <optional>

// The device actions that reach the device: the models the clients publish
// and the page the screen shows.
namespace vq::odr::renderer::pmx_mk3 {

using namespace actions::device_actions;

namespace {

// The model a set_odr_model carries for a slot of type Model: empty when the
// client takes its model back; nothing when it carries a model of another kind.
template <class Model>
std::optional<std::shared_ptr<Model>> model_for_slot(const odr_model& model)
{
    // An engaged optional holding a null pointer: callers test the optional for a wrong kind and
    // the pointer for a withdrawn model, so the two must not be merged.
    if (std::holds_alternative<std::monostate>(model)) {
        return std::shared_ptr<Model>();
    }
    // get_if matches the exact alternative, const included, which is why the notification slot
    // asks for a const notification_model.
    if (const auto* typed = std::get_if<std::shared_ptr<Model>>(&model)) {
        return *typed;
    }
    return std::nullopt;
}

template <class Observer>
void flush(const std::shared_ptr<Observer>& observer)
{
    if (observer) {
        observer->flush();
    }
}

}  // namespace

void PMX_MK3::handle_action(const device_action& action)
{
    // The generic lambda is the fallback for each action without a handler of its own; a new
    // action type in the variant compiles and ends in this warning until it gets a lambda here.
    std::visit(util::overloaded{[this](const set_odr_model& model) { setOdrModel(model); },
                          [this](const set_page& page) { setPage(page.name); },
                          [&action](const auto&) {
                              spdlog::warn("PMX_MK3: unhandled device message {}", action);
                          }},
               action);
}

void PMX_MK3::setOdrModel(const set_odr_model& action)
{
    const std::optional<model_kind> kind = find_model_kind(action.name);
    if (!kind) {
        spdlog::error("set_odr_model has unknown model: {}", action.name);
        return;
    }
    // Stores the model in its slot after the previous model lost its observer.
    const auto replace = [&](auto& slot) {
        // The slot's own type selects the expected kind: decay strips the reference that auto&
        // adds, and element_type is what the shared_ptr points to.
        auto model = model_for_slot<typename std::decay_t<decltype(slot)>::element_type>(action.model);
        // Tests the optional, not the pointer. On a mismatch the old model and its observer stay
        // untouched; a null pointer passes and empties the slot.
        if (!model) {
            spdlog::error("set_odr_model: {} is given a model of another kind", action.name);
            return false;
        }
        clearObserver(slot);
        slot = std::move(*model);
        return true;
    };
    switch (*kind) {
    case model_kind::mixer:
        // Only stored here: attachPageObservers or attachLimitedMixerObserver connects it when a
        // page is set.
        replace(mixerModel_);
        break;
    case model_kind::browser:
        replace(browserModel_);
        break;
    case model_kind::parameter:
        replace(parameterModel_);
        break;
    case model_kind::plugin_chain:
        replace(pluginChainModel_);
        break;
    case model_kind::keyglow:
        // replace also returns true for a withdrawn model, so the slot is checked again. The key
        // glow engine hears at once in both cases, whatever the page: the model's data, or default
        // data when there is no model.
        if (replace(keyglowModel_)) {
            if (keyglowModel_) {
                keyglowModel_->set_observer(keyglow_);
                keyglow_->client_keyglow_changed(keyglowModel_->get_data());
            } else {
                keyglow_->client_keyglow_changed(odr::pmx::keyglow::keyglow_model_data{});
            }
        }
        break;
    case model_kind::instance_client_state:
        // replace stands first so that the model is stored even when the display has no observer
        // for it.
        if (replace(instanceClientState_) && display_.instance_client_state) {
            if (instanceClientState_) {
                instanceClientState_->set_observer(display_.instance_client_state);
                instanceClientState_->notify_host_owned_state_changed();
            } else {
                display_.instance_client_state->host_owned_instance_client_state_changed({});
            }
        }
        break;
    case model_kind::notification: {
        // A queue without observers: the page shows its front one, copied
        // for the GUI thread.
        auto model = model_for_slot<const notification_model>(action.model);
        if (!model) {
            spdlog::error("set_odr_model: {} is given a model of another kind", action.name);
            break;
        }
        notificationModel_ = std::move(*model);
        if (notificationModel_) {
            if (auto front = notificationModel_->front()) {
                displayController_->updateDeviceModel([front = std::move(*front)](DeviceDisplayModel& display) {
                    display.notifications()->showNotification(front);
                });
            }
        }
        break;
    }
    case model_kind::midi_parameter:
        replace(parameterPagesModel_);
        break;
    case model_kind::text_input:
        if (auto model = model_for_slot<text_input_model>(action.model)) {
            watchTextInput(std::move(*model));
        } else {
            spdlog::error("set_odr_model: {} is given a model of another kind", action.name);
        }
        break;
    }
}

void PMX_MK3::watchTextInput(std::shared_ptr<text_input_model> model)
{
    // Must run before the slot is overwritten, as the old model is reached through it. Only the
    // screen's observer is removed; others watching the same text input stay.
    if (textInputModel_ && display_.text_input) {
        textInputModel_->remove_observer(display_.text_input.get());
    }
    textInputModel_ = std::move(model);
    if (!textInputModel_ || !display_.text_input) {
        return;
    }
    try {
        textInputModel_->add_observer(display_.text_input);
    } catch (const std::exception& error) {
        // A text entry already watched by as many observers as it takes.
        spdlog::error("set_odr_model: the screen cannot watch this text input: {}", error.what());
    }
}

void PMX_MK3::setPage(vq::symbol name)
{
    spdlog::trace("PMX_MK3::handle_action: set page {}", name);
    // Looked up first: an unknown page leaves the screen's observers where
    // they are.
    const std::optional<page_number> page = find_page(name);
    if (!page) {
        spdlog::error("PMX_MK3::handle_action: unknown page {}", name);
        return;
    }
    // Detaching goes first because pages share observers: display_.fluxplay_engine serves the
    // parameter, Fluxplay and tempo pages, and would otherwise be taken off again right after it
    // was added.
    detachPageObservers();
    attachPageObservers(*page);
    // Skipped on the mixer page, where attachPageObservers has just given the same model
    // display_.mixer; calling it there would put the limited observer in its place.
    if (*page != mixer_page) {
        attachLimitedMixerObserver();
    }
    // By now the observers have been switched, but for these two pages the display keeps its
    // active page.
    if (*page == undefined_page || *page == factorytest_page) {
        spdlog::warn("PMX_MK3: unhandled page {}", static_cast<std::uint32_t>(*page));
        return;
    }
    displayController_->updateDeviceModel(
        [page = static_cast<int>(*page)](DeviceDisplayModel& model) { model.setActivePage(page); });
}

// Does not know which page was shown, so it also asks for the removal of observers that may not be
// attached.
void PMX_MK3::detachPageObservers()
{
    clearObserver(browserModel_);
    clearObserver(mixerModel_);
    clearObserver(parameterModel_);
    clearObserver(parameterPagesModel_);
    for (const auto& observer : {display_.settings.settings, display_.midi_template_browser,
                                 display_.midi_template_editor}) {
        if (observer) {
            settingsModel_->remove_observer(observer);
        }
    }
    // Converted to the base observer type because a braced list in a range-for needs elements of
    // one type.
    const std::shared_ptr<abstract_fluxplay_engine_model::observer> keyglow = keyglowFluxplayObserver_;
    for (const auto& observer : {display_.fluxplay_engine, display_.settings.engine, keyglow}) {
        if (observer) {
            fluxplayEngineModel_->remove_observer(observer);
        }
    }
    globalPlayAssistModel_->remove_observer(globalPlayAssistObserver_);
    globalPlayAssistObserver_->detach();
}

// Wherever a model is connected, the observer is attached before the model notifies, so that the
// new page starts from the current state rather than waiting for the next change.
void PMX_MK3::attachPageObservers(page_number page)
{
    switch (page) {
    case mixer_page:
        if (mixerModel_) {
            mixerModel_->set_observer(display_.mixer);
            // Whatever the limited observer still holds goes out before the full mixer observer
            // gets its first state; the later flush then delivers that state without delay.
            flush(display_.mixer_limited);
            mixerModel_->notify_model_changed();
            flush(display_.mixer);
        }
        break;
    case browser_page:
        if (browserModel_) {
            browserModel_->set_observer(display_.browser);
            browserModel_->notify_model_changed();
        }
        if (pluginChainModel_) {
            pluginChainModel_->set_observer(display_.plugin_chain);
            pluginChainModel_->notify_model_changed();
        }
        break;
    case parameter_page:
        if (parameterModel_) {
            parameterModel_->set_observer(display_.parameter);
            parameterModel_->notify_model_changed();
            parameterModel_->notify_device_owned_viewstate_changed();
            parameterModel_->notify_page_list_offset_changed();
        }
        if (pluginChainModel_) {
            pluginChainModel_->set_observer(display_.plugin_chain);
            pluginChainModel_->notify_model_changed();
        }
        if (parameterModel_) {
            flush(display_.parameter);
        }
        showGlobalPlayAssist();
        addFluxplayEngineObserver(display_.fluxplay_engine);
        fluxplayEngineModel_->notify_model_changed();
        break;
    case settings_page:
        addSettingsObserver(display_.settings.settings);
        addFluxplayEngineObserver(display_.settings.engine);
        fluxplayEngineModel_->notify_midi_configuration_changed();
        break;
    case midi_template_browser_page:
        addSettingsObserver(display_.midi_template_browser);
        break;
    case midi_template_editor_page:
        addSettingsObserver(display_.midi_template_editor);
        break;
    case fluxplay_page:
    case tempo_config_page:
        showGlobalPlayAssist();
        addFluxplayEngineObserver(display_.fluxplay_engine);
        // Both engine observers are in place before the single notification below, so one call
        // reaches both.
        addFluxplayEngineObserver(keyglowFluxplayObserver_);
        fluxplayEngineModel_->notify_model_changed();
        break;
    case notification_page:
        // Its queue has no observer: set_odr_model shows the front one.
        break;
    case midi_parameter_page:
        if (parameterPagesModel_ && display_.midi_parameter) {
            parameterPagesModel_->set_observer(display_.midi_parameter);
            parameterPagesModel_->notify_model_changed();
            flush(display_.midi_parameter);
        }
        break;
    case undefined_page:
    case text_input_page:
    case factorytest_page:
        // No model of these pages is published yet.
        break;
    }
}

void PMX_MK3::attachLimitedMixerObserver()
{
    if (mixerModel_) {
        mixerModel_->set_observer(display_.mixer_limited);
        mixerModel_->notify_model_changed();
        flush(display_.mixer_limited);
    }
}

// Leaves the notification to the caller, which may add several observers first;
// addSettingsObserver notifies after each one.
template <class Observer>
void PMX_MK3::addFluxplayEngineObserver(const std::shared_ptr<Observer>& observer)
{
    if (observer) {
        fluxplayEngineModel_->add_observer(observer);
    }
}

template <class Observer>
void PMX_MK3::addSettingsObserver(const std::shared_ptr<Observer>& observer)
{
    if (observer) {
        settingsModel_->add_observer(observer);
        settingsModel_->notify_model_changed();
    }
}

void PMX_MK3::showGlobalPlayAssist()
{
    globalPlayAssistModel_->add_observer(globalPlayAssistObserver_);
    globalPlayAssistModel_->notify_model_changed();
}

}  // namespace vq::odr::renderer::pmx_mk3
