/*
 * Collects view-model signals as marks and turns them into few, small updates for the
 * accessibility models. A signal handler sets a mark or a replaced flag and calls requestFlush();
 * the timer then reads the view models afresh, compares them with the copies held here, and posts
 * the differences as jobs. The marks therefore only choose where to look, and the values sent are
 * those at the time of the flush. The held copies follow what was posted, so the GUI thread never
 * has to read the models that the jobs write.
 */
#include "qml/accessible/display_accessible_mediator.hpp"

#include "qml/accessible/button_description.hpp"
#include "qml/accessible/connections.hpp"

#include <Qt>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr int slot_count = static_cast<int>(pmx::display_part_count);
// One bit per slot, so eight slots give 0xFF. The shift needs slot_count to stay below 32.
constexpr std::uint32_t all_slots = (1U << slot_count) - 1;

bool marked(std::uint32_t marks, std::size_t slot)
{
    return (marks & (1U << slot)) != 0;
}

// Empty text and no text become the same value, so a change between them is not seen as a
// difference.
std::optional<std::string> textOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

// Everything but the partly sent fields is the same: only those go.
bool samePlace(const pmx::accessible_button_state& held, const pmx::accessible_button_state& fresh)
{
    return held.present && fresh.present && held.text == fresh.text;
}

// For an encoder the value text is the part left out of the comparison, so a change of the enabled
// flag sends the whole entry.
bool samePlace(const pmx::accessible_erp_state& held, const pmx::accessible_erp_state& fresh)
{
    return held.present && fresh.present && held.enabled == fresh.enabled &&
           held.section_name == fresh.section_name && held.name == fresh.name;
}

}  // namespace

// `display` must not be null here, as its models are read at once. Later it may go away first,
// which is why it is held in a QPointer and tested before use. The screen manager is given io_
// because `io` has already been moved from; that relies on io_ being declared before
// screenManager_.
DisplayAccessibleMediator::DisplayAccessibleMediator(std::shared_ptr<AbstractIOMediator> io,
                                                     DeviceDisplayModel* display)
    : io_(std::move(io)),
      display_(display),
      buttonModel_(std::make_shared<pmx::common_button_row_model>()),
      erpModel_(std::make_shared<pmx::common_erp_row_model>()),
      screenManager_(io_, display->mixerModel())
{
    GlobalViewStateViewModel* global = display->globalViewState();
    // Queued, so the timer is started from this object's own event loop and not in the middle of
    // the signal that reported the change.
    connect(this, &DisplayAccessibleMediator::eventTimerStarted, this, &DisplayAccessibleMediator::armTimer,
            Qt::QueuedConnection);
    connect(global, &GlobalViewStateViewModel::dialogChanged, this, &DisplayAccessibleMediator::onDialogChanged);
    connect(global, &GlobalViewStateViewModel::buttonViewModelChanged, this,
            &DisplayAccessibleMediator::updateButtonRow);
    connect(display, &DeviceDisplayModel::activePageChanged, this, &DisplayAccessibleMediator::onActivePageChanged);
    connect(&screenManager_, &ScreenManager::pendingUpdateChanged, this, &DisplayAccessibleMediator::requestFlush);
    // Both rows are looked up again here; the encoder row in particular depends on whether a
    // dialog shows.
    connect(&screenManager_, &ScreenManager::displayPartsChanged, this, [this] {
        updateErpRow();
        updateButtonRow();
    });
}

void DisplayAccessibleMediator::addButtonRowObserver(std::shared_ptr<pmx::common_button_row_model::observer> observer)
{
    buttonModel_->add_observer(std::move(observer));
}

void DisplayAccessibleMediator::addErpRowObserver(std::shared_ptr<pmx::common_erp_row_model::observer> observer)
{
    erpModel_->add_observer(std::move(observer));
}

void DisplayAccessibleMediator::addScreenObserver(std::shared_ptr<pmx::accessible_screen_model::observer> observer)
{
    screenManager_.deviceModel()->add_observer(std::move(observer));
}

// Sends no marks: observers hear what the models hold when the job runs, and changes still waiting
// for the timer follow with the next flush. One job makes the three calls, which keeps them
// together and in order.
void DisplayAccessibleMediator::forceUpdate()
{
    io_->dispatchOnEventThread([buttons = buttonModel_, erps = erpModel_, screen = screenManager_.deviceModel()] {
        buttons->notify_all_buttons_changed();
        erps->notify_all_erps_changed();
        screen->notify(&pmx::accessible_screen_model::observer::screen_changed);
    });
}

// Further changes while a timer is asked for or running do not restart it, so a steady stream of
// changes cannot put the flush off. A change 3 ms after the timer started goes out with the first
// one, about 2 ms later.
void DisplayAccessibleMediator::requestFlush()
{
    if (timerId_ == -1 && !timerRequested_) {
        timerRequested_ = true;
        emit eventTimerStarted();
    }
}

void DisplayAccessibleMediator::armTimer()
{
    // The request is settled before the timer starts; from here on timerId_ is what holds back
    // further requests.
    timerRequested_ = false;
    if (timerId_ == -1) {
        timerId_ = startTimer(flush_delay_ms, Qt::CoarseTimer);
    }
}

void DisplayAccessibleMediator::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timerId_) {
        return;
    }
    // Qt timers repeat until they are killed, and this one is meant to fire once for each batch of
    // changes.
    if (timerId_ >= 0) {
        killTimer(timerId_);
    }
    // Cleared before the flushes, so that a change marked while they run can ask for a timer of
    // its own.
    timerId_ = -1;
    performButtonModelUpdates();
    performErpModelUpdates();
    screenManager_.performScreenModelUpdates();
}

AbstractPageViewModel* DisplayAccessibleMediator::pageModel() const
{
    return display_ ? display_->activePageModel() : nullptr;
}

// Signals tell only of later changes, so the new page's screen and encoder row are read directly
// as well as connected.
void DisplayAccessibleMediator::onActivePageChanged()
{
    updateScreenModel();
    updateErpRow();
    connectPage();
}

void DisplayAccessibleMediator::updateScreenModel()
{
    // A showing dialog hides the page's screen, and a page whose screen model is of another type
    // counts as having none.
    AbstractPageViewModel* page = pageModel();
    screenManager_.setScreenModel(screenManager_.dialogShowing() || page == nullptr
                                      ? nullptr
                                      : qobject_cast<ScreenViewModel*>(page->screenModel()));
}

void DisplayAccessibleMediator::connectPage()
{
    // Without this the page left behind would go on triggering updates, and coming back to a page
    // would connect it twice.
    disconnectEach(pageConnections_);
    if (AbstractPageViewModel* page = pageModel()) {
        pageConnections_ = {
            connect(page, &AbstractPageViewModel::erpRowModelChanged, this, &DisplayAccessibleMediator::updateErpRow),
            connect(page, &AbstractPageViewModel::screenModelChanged, this,
                    &DisplayAccessibleMediator::updateScreenModel),
        };
    }
}

void DisplayAccessibleMediator::onDialogChanged()
{
    if (display_) {
        screenManager_.setDialog(display_->globalViewState()->dialog());
    }
}

void DisplayAccessibleMediator::updateButtonRow()
{
    ButtonViewModel* row = display_ ? display_->globalViewState()->buttonViewModel() : nullptr;
    // The same row again needs no work: its connections stand and its changes are marked slot by
    // slot.
    if (row == buttonRow_) {
        return;
    }
    disconnectEach(buttonConnections_);
    buttonRow_ = row;
    if (row != nullptr) {
        connectButtonRow(row);
    }
    // Set for a missing row too, so that the flush replaces the old buttons with absent entries.
    buttonRowReplaced_ = true;
    requestFlush();
}

// Sorts the signals by what they can alter. Those that can change the text, the presence or the
// meaning of an entry mark it as a whole; those that touch only a code mark a field, which the
// flush can send alone.
void DisplayAccessibleMediator::connectButtonRow(ButtonViewModel* row)
{
    for (int slot = 0; slot < ButtonViewModel::single_count; ++slot) {
        if (SingleScreenButton* single = row->button(slot)) {
            const auto entry = [this, slot] { markButtons(slot, 1, true); };
            const auto field = [this, slot] { markButtons(slot, 1, false); };
            for (const auto signal : {&AbstractScreenButton::visibleChanged, &AbstractScreenButton::textChanged}) {
                buttonConnections_.push_back(connect(single, signal, this, entry));
            }
            for (const auto signal : {&SingleScreenButton::checkableChanged, &SingleScreenButton::indicatorVisibleChanged}) {
                buttonConnections_.push_back(connect(single, signal, this, entry));
            }
            buttonConnections_.push_back(connect(single, &AbstractScreenButton::enabledChanged, this, field));
            for (const auto signal : {&SingleScreenButton::checkedChanged, &SingleScreenButton::buttonTypeChanged,
                                      &SingleScreenButton::indicatorEnabledChanged}) {
                buttonConnections_.push_back(connect(single, signal, this, field));
            }
        }
        // A slot may have both a single and a dual button, and both are connected whatever shows
        // now: the flush decides by visibility which of them is described.
        if (DualScreenButton* dual = slot < ButtonViewModel::dual_count ? row->dualButton(slot) : nullptr) {
            // Showing or hiding a dual button can move the walk's next pair
            // by one slot.
            buttonConnections_.push_back(
                connect(dual, &AbstractScreenButton::visibleChanged, this, [this, slot] { markButtons(slot, 3, true); }));
            buttonConnections_.push_back(
                connect(dual, &AbstractScreenButton::textChanged, this, [this, slot] { markButtons(slot, 2, true); }));
            const auto halves = [this, slot] { markButtons(slot, 2, false); };
            for (const auto signal : {&DualScreenButton::leftEnabledChanged, &DualScreenButton::rightEnabledChanged}) {
                buttonConnections_.push_back(connect(dual, signal, this, halves));
            }
            buttonConnections_.push_back(connect(dual, &AbstractScreenButton::enabledChanged, this, halves));
        }
    }
}

// Marks `count` slots from `first` up and cuts off those beyond the row. For first 6 and count 3
// the bits are 0x1C0, and the mask leaves 0xC0, slots 6 and 7.
void DisplayAccessibleMediator::markButtons(int first, int count, bool whole)
{
    const std::uint32_t bits = (((1U << count) - 1) << first) & all_slots;
    (whole ? buttonEntryMarks_ : buttonFieldMarks_) |= bits;
    requestFlush();
}

void DisplayAccessibleMediator::performButtonModelUpdates()
{
    if (!buttonRowReplaced_ && buttonEntryMarks_ == 0 && buttonFieldMarks_ == 0) {
        return;
    }
    // The whole row is described even for one mark, because what a slot shows depends on the dual
    // buttons before it.
    const pmx::button_row fresh = accessible::describeButtonRow(buttonRow_);
    // Each job takes its own reference to the model and copies of the values, so it needs neither
    // this object nor the view models when it runs.
    const auto post = [this](auto job) { io_->dispatchOnEventThread([model = buttonModel_, job] { job(*model); }); };
    if (buttonRowReplaced_) {
        buttonSlots_ = fresh;
        post([row = fresh](pmx::common_button_row_model& model) {
            model.buttons() = row;
            model.notify_all_buttons_changed();
        });
        // The whole row has just been sent, so older marks have nothing left to add.
        buttonRowReplaced_ = false;
        buttonEntryMarks_ = 0;
        buttonFieldMarks_ = 0;
        return;
    }
    const std::uint32_t entries = buttonEntryMarks_;
    // A slot marked both ways is handled as a whole. With entries 0b0011 and fields 0b0110, only
    // slot 2 stays a field change.
    const std::uint32_t fields = buttonFieldMarks_ & ~entries;
    buttonEntryMarks_ = 0;
    buttonFieldMarks_ = 0;
    std::uint32_t partial = 0;
    for (std::size_t slot = 0; slot < pmx::display_part_count; ++slot) {
        if (!marked(entries | fields, slot)) {
            continue;
        }
        // A field mark alone does not make the change partial: if the text or presence differs as
        // well, the slot goes whole below. Partial slots wait for the field loop, so whole entries
        // are posted first.
        if (marked(fields, slot) && samePlace(buttonSlots_[slot], fresh[slot])) {
            partial |= 1U << slot;
        } else if (buttonSlots_[slot] != fresh[slot]) {
            buttonSlots_[slot] = fresh[slot];
            post([slot, entry = fresh[slot]](pmx::common_button_row_model& model) {
                model.buttons()[slot] = entry;
                model.notify_button_changed(slot);
            });
        }
    }
    // Field by field, each for the slots from 0 up; the Event thread drops a
    // field of a slot it holds no button for.
    using field = std::uint8_t pmx::accessible_button_state::*;
    using notifier = void (pmx::common_button_row_model::*)(std::size_t) const;
    // A checkable button being checked goes from state 3 to 2 while its kind and indicator stay
    // equal, so one job is posted for it. An indicator change is announced through the text
    // notification.
    for (const auto& [member, notify] :
         {std::pair<field, notifier>{&pmx::accessible_button_state::state,
                                     &pmx::common_button_row_model::notify_button_state_changed},
          std::pair<field, notifier>{&pmx::accessible_button_state::kind,
                                     &pmx::common_button_row_model::notify_button_kind_changed},
          std::pair<field, notifier>{&pmx::accessible_button_state::indicator,
                                     &pmx::common_button_row_model::notify_button_text_changed}}) {
        for (std::size_t slot = 0; slot < pmx::display_part_count; ++slot) {
            if (!marked(partial, slot) || buttonSlots_[slot].*member == fresh[slot].*member) {
                continue;
            }
            // The held copy takes over just this field, so that the passes for the other fields
            // still find their differences.
            buttonSlots_[slot].*member = fresh[slot].*member;
            post([slot, member, notify, value = fresh[slot].*member](pmx::common_button_row_model& model) {
                if (model.buttons()[slot].present) {
                    model.buttons()[slot].*member = value;
                    (model.*notify)(slot);
                }
            });
        }
    }
}

// Runs on a page change, on a new row model of the page and when the displayed parts change, and
// does nothing if the row is still the same. While a dialog shows the row is null, which the flush
// sends as absent entries and an empty page.
void DisplayAccessibleMediator::updateErpRow()
{
    AbstractPageViewModel* page = pageModel();
    ErpRowModel* row = screenManager_.dialogShowing() || page == nullptr
                           ? nullptr
                           : qobject_cast<ErpRowModel*>(page->erpRowModel());
    if (row == erpRow_) {
        return;
    }
    disconnectEach(erpConnections_);
    erpRow_ = row;
    if (row != nullptr) {
        connectErpRow(row);
    }
    erpRowReplaced_ = true;
    // The paging belongs to the row, so a new row always sends its page description too.
    pageChanged_ = true;
    requestFlush();
}

void DisplayAccessibleMediator::connectErpRow(ErpRowModel* row)
{
    // Turning a page changes just the position; the other page signals change the description and
    // have it sent whole.
    erpConnections_.push_back(connect(row, &ErpRowModel::currentPageChanged, this, [this] { markPage(false); }));
    for (const auto signal : {&ErpRowModel::numPagesChanged, &ErpRowModel::pageGroupNameChanged,
                              &ErpRowModel::pageNameChanged, &ErpRowModel::pageTypeChanged}) {
        erpConnections_.push_back(connect(row, signal, this, [this] { markPage(true); }));
    }
    for (int slot = 0; slot < ErpRowModel::slot_count; ++slot) {
        ErpParameter* parameter = row->parameter(slot);
        if (parameter == nullptr) {
            continue;
        }
        for (const auto signal : {&ErpParameter::sectionNameChanged, &ErpParameter::nameChanged,
                                  &ErpParameter::visibleChanged, &ErpParameter::enabledChanged,
                                  &ErpParameter::valueStringChanged}) {
            erpConnections_.push_back(connect(parameter, signal, this, [this, slot] { markErp(slot); }));
        }
    }
}

void DisplayAccessibleMediator::markErp(int slot)
{
    erpMarks_ |= 1U << slot;
    requestFlush();
}

void DisplayAccessibleMediator::markPage(bool whole)
{
    (whole ? pageChanged_ : currentPageChanged_) = true;
    requestFlush();
}

// Gives an absent entry for a missing or invisible parameter, and also for one with no text at
// all.
pmx::accessible_erp_state DisplayAccessibleMediator::describeErp(int slot) const
{
    const ErpParameter* parameter = erpRow_ ? erpRow_->parameter(slot) : nullptr;
    if (parameter == nullptr || !parameter->visible()) {
        return {};
    }
    pmx::accessible_erp_state entry;
    entry.enabled = parameter->enabled();
    entry.section_name = textOrNone(parameter->sectionName());
    entry.name = textOrNone(parameter->name());
    // The text made for speech comes before the displayed value. It is copied into a string
    // because a view does not own its characters.
    if (const std::string_view spoken = parameter->accessibleText(); !spoken.empty()) {
        entry.value_text = std::string(spoken);
    } else {
        entry.value_text = textOrNone(parameter->valueString());
    }
    entry.present = entry.section_name || entry.name || entry.value_text;
    // A parameter without any text may still have set `enabled`. Returning a default entry keeps
    // such entries equal to other absent ones, so the flush does not report a difference between
    // them.
    return entry.present ? entry : pmx::accessible_erp_state{};
}

pmx::accessible_erp_page DisplayAccessibleMediator::describePage() const
{
    pmx::accessible_erp_page page;
    if (!erpRow_) {
        return page;
    }
    // A current page of -1 means that there is no position; 0 is then sent along with has_position
    // false, so the two must be read together.
    page.has_position = erpRow_->currentPage() != -1;
    page.position = page.has_position ? static_cast<std::uint8_t>(erpRow_->currentPage()) : 0;
    page.count = static_cast<std::uint8_t>(erpRow_->numPages());
    page.kind = erpRow_->pageType();
    page.page_name = textOrNone(erpRow_->pageName());
    page.group_name = textOrNone(erpRow_->pageGroupName());
    return page;
}

// Sends the encoder slots first and the paging after them. A replaced row is read and sent in
// full; otherwise the marked slots are compared, with whole entries posted before lone values.
void DisplayAccessibleMediator::performErpModelUpdates()
{
    const auto post = [this](auto job) { io_->dispatchOnEventThread([model = erpModel_, job] { job(*model); }); };
    if (erpRowReplaced_) {
        for (int slot = 0; slot < slot_count; ++slot) {
            erpSlots_[static_cast<std::size_t>(slot)] = describeErp(slot);
        }
        post([row = erpSlots_](pmx::common_erp_row_model& model) {
            model.erps() = row;
            model.notify_all_erps_changed();
        });
    } else if (erpMarks_ != 0) {
        pmx::erp_row fresh{};
        std::uint32_t valueOnly = 0;
        for (std::size_t slot = 0; slot < pmx::display_part_count; ++slot) {
            if (!marked(erpMarks_, slot)) {
                continue;
            }
            fresh[slot] = describeErp(static_cast<int>(slot));
            // A mark says that a signal came, not that the result differs. A value changed and
            // changed back within the delay ends here.
            if (fresh[slot] == erpSlots_[slot]) {
                continue;
            }
            // The entries differ, yet all that samePlace() compares is equal, so the value is what
            // changed. A new value in slot 3 sets bit 3, and the second loop sends it from
            // `fresh`.
            if (samePlace(erpSlots_[slot], fresh[slot])) {
                valueOnly |= 1U << slot;
                continue;
            }
            erpSlots_[slot] = fresh[slot];
            post([slot, entry = fresh[slot]](pmx::common_erp_row_model& model) {
                model.erps()[slot] = entry;
                model.notify_erp_changed(slot);
            });
        }
        for (std::size_t slot = 0; slot < pmx::display_part_count; ++slot) {
            if (!marked(valueOnly, slot)) {
                continue;
            }
            erpSlots_[slot].value_text = fresh[slot].value_text;
            post([slot, value = fresh[slot].value_text](pmx::common_erp_row_model& model) {
                // The slot is tested again on the Event thread, so a value is never written into
                // an entry that is absent there.
                if (model.erps()[slot].present) {
                    model.erps()[slot].value_text = value;
                    model.notify_erp_value_changed(slot);
                }
            });
        }
    }
    // The marks are dropped after either branch, since a replaced row has already sent every slot.
    erpRowReplaced_ = false;
    erpMarks_ = 0;

    // A whole description includes the position, so a change of the current page needs no job of
    // its own in this case.
    if (pageChanged_) {
        page_ = describePage();
        post([page = page_](pmx::common_erp_row_model& model) {
            model.page() = page;
            model.notify_page_changed();
        });
    } else if (currentPageChanged_) {
        const pmx::accessible_erp_page fresh = describePage();
        // Only the position is compared and taken over. The held count and names stay as they were
        // last sent, and change with the next whole description.
        if (fresh.has_position != page_.has_position || fresh.position != page_.position) {
            page_.has_position = fresh.has_position;
            page_.position = fresh.position;
            post([has = fresh.has_position, position = fresh.position](pmx::common_erp_row_model& model) {
                model.page().has_position = has;
                model.page().position = position;
                model.notify_current_page_changed();
            });
        }
    }
    pageChanged_ = false;
    currentPageChanged_ = false;
}

}  // namespace vq::odr::renderer
