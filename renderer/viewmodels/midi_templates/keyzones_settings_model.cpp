#include "viewmodels/midi_templates/keyzones_settings_model.hpp"

#include "viewmodels/store_and_notify.hpp"

#include <algorithm>
#include <limits>

namespace vq::odr::renderer {
namespace {

// How many i from 1 to last have i mod period equal to remainder.
long long count_up_to(long long last, long long remainder, long long period)
{
    const long long first = remainder == 0 ? period : remainder;
    return last < first ? 0 : (last - first) / period + 1;
}

// The product within int; exact wherever the result fits.
int clamped_product(long long factor, long long other)
{
    const double product = static_cast<double>(factor) * static_cast<double>(other);
    return static_cast<int>(std::clamp<double>(product, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

}  // namespace

KeyzonesSettingsModel::KeyzonesSettingsModel(QObject* parent)
    : AbstractPageViewModel(parent), erpRow_(new ErpRowModel(this))
{
}

int KeyzonesSettingsModel::getXCoordinateForKey(int keyIndex, int keyWidth, int keySpacing) const
{
    const long long half = (static_cast<long long>(keyWidth) + keySpacing) / 2;
    // E to F and B to C have no black key between them: a whole white step.
    const long long below = keyIndex - 1LL;
    const long long gaps = count_up_to(below, 4, 12) + count_up_to(below, 11, 12);
    return clamped_product(half, keyIndex + gaps);
}

int KeyzonesSettingsModel::getXCoordinateForBlackKey(int blackKeyIndex, int keyWidth, int keySpacing) const
{
    const long long step = static_cast<long long>(keyWidth) + keySpacing;
    const long long gaps = count_up_to(blackKeyIndex, 0, 5) + count_up_to(blackKeyIndex, 2, 5);
    return clamped_product(blackKeyIndex + gaps, step);
}

void KeyzonesSettingsModel::setSelectedKeys(int first, int last)
{
    store_and_notify(this, firstSelectedKey_, first, &KeyzonesSettingsModel::firstSelectedKeyIndexChanged);
    store_and_notify(this, lastSelectedKey_, last, &KeyzonesSettingsModel::lastSelectedKeyIndexChanged);
}

void KeyzonesSettingsModel::setLowerKeyEditable(bool editable)
{
    store_and_notify(this, lowerKeyEditable_, editable, &KeyzonesSettingsModel::isLowerKeyEditableChanged);
}

void KeyzonesSettingsModel::setUpperKeyEditable(bool editable)
{
    store_and_notify(this, upperKeyEditable_, editable, &KeyzonesSettingsModel::isUpperKeyEditableChanged);
}

}  // namespace vq::odr::renderer
