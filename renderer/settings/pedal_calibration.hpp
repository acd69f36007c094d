#pragma once

#include "models/codec/record_packer.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The measured raw range of each pedal input, by pedal index, and its file
// /vq/registry/PedalCalibration.msgpack: an array with one map {"min", "max"}
// per pedal, in index order.
namespace vq::odr::renderer {

struct pedal_calibration_entry {
    std::uint16_t min = 0;
    std::uint16_t max = 65535;
    friend bool operator==(const pedal_calibration_entry&, const pedal_calibration_entry&) = default;
};

// The calibrations in use, with one observer that is told the list when
// asked: the start-up hands the stored ranges to the coprocessor through it,
// while a calibration that came from the coprocessor is stored without
// telling it. The list is loaded on the GUI thread before the other threads
// start, a calibration from the coprocessor is stored on the GUI thread, and
// the start-up tells the observer on the Event thread: the list and the
// observer are guarded, each reader and the observer get a copy, and the
// observer is told outside the guard. Any thread.
class pedal_calibration_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void calibrations_changed(const std::vector<pedal_calibration_entry>& entries) = 0;
    };

    std::vector<pedal_calibration_entry> entries() const;
    void set_entries(std::vector<pedal_calibration_entry> entries);
    // Sets entry `index` and returns the whole list; none, changing nothing,
    // when there is no such entry.
    std::optional<std::vector<pedal_calibration_entry>> set_entry(std::size_t index, pedal_calibration_entry entry);

    // Replaces the observer; none removes it.
    void set_observer(std::shared_ptr<observer> observer);
    // Tells the observer the list as it is now.
    void notify_calibrations_changed() const;

private:
    mutable std::mutex mutex_;
    std::vector<pedal_calibration_entry> entries_;
    std::shared_ptr<observer> observer_;
};

// The largest file the loader reads.
inline constexpr std::size_t max_pedal_calibration_file_size = 2048;

// The file's calibrations, brought to `pedal_count` entries: entries that the
// file lacks, or all when it is missing, unreadable or broken, get the full
// range; entries beyond the count are dropped. What a broken file held before
// its fault is kept.
std::vector<pedal_calibration_entry> load_pedal_calibrations(std::size_t pedal_count);

void pack_pedal_calibrations(codec::record_packer& packer, const std::vector<pedal_calibration_entry>& entries);

}  // namespace vq::odr::renderer
