#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

namespace VQ::Kestrel2 {

class HIDDevice;

// The record of user settings a controller keeps in its own memory: feature
// report 0xD0 of 33 bytes, bytes 1-4 an id (little-endian: the family id in
// bits 31-16, the record version in bits 7-0), bytes 5-32 the member's
// fields. The object caches the bytes the device last confirmed and writes
// only what differs; a failed transfer leaves the cache as it was.
//
// One record per controller device; its mutex is the controller device's
// lock around reading and writing the record (and the member's fields while
// they are decoded or encoded), so a read and a write never interleave.
class UserDataRecord {
public:
    static constexpr std::uint8_t kReportId = 0xD0;
    static constexpr std::size_t kSize = 33;
    // The whole report, byte 0 the report id: indices are the record's byte numbers.
    using Bytes = std::array<std::uint8_t, kSize>;

    // How a member traces its record.
    enum class ReadFailureTrace {
        InfoWithCategory,  // info level, when the category is allowed
        Error,             // error level, always
        None,
    };
    struct Traits {
        const char* category;   // first argument of every trace
        std::uint16_t familyId;
        std::uint8_t version;   // written; raised from any lower cached version
        ReadFailureTrace readFailure;
        bool traceErasedRecord;  // an erased record (bytes 1 and 2 0xFF) is traced as an invalid id
        bool locked;             // read and write hold the mutex
    };

    explicit UserDataRecord(Traits traits) : m_traits(traits) { invalidate(); }

    // The next write goes out whole, with a fresh id.
    void invalidate();
    const Bytes& cache() const { return m_cache; }
    const Traits& traits() const { return m_traits; }
    std::mutex& mutex() { return m_mutex; }

    // Reads the record; when it carries the family id it becomes the cache and
    // `decode` runs on it. True for a record that was taken.
    bool read(HIDDevice& device, const std::function<void(const Bytes&)>& decode);
    // Builds the record from the cache, fixes its id, lets `encode` put the
    // fields in and sends it unless it equals the cache. True when it was
    // sent and confirmed.
    bool write(HIDDevice& device, const std::function<void(Bytes&)>& encode);

    static std::uint32_t idOf(const Bytes& bytes);
    static void setId(Bytes& bytes, std::uint32_t id);

private:
    std::unique_lock<std::mutex> lock();

    Traits m_traits;
    Bytes m_cache{};
    std::mutex m_mutex;
};

}  // namespace VQ::Kestrel2
