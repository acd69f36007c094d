#pragma once

#include "gp/storage/file_storage.hpp"
#include "gp/storage/istorage.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace VQ::GP {

// A list of part storages presented as one continuous storage: reads,
// writes and seeks run across part boundaries. A writable storage grows by
// further parts when a write fills the current one up to the maximum part
// size; reads and seeks never create parts. Subclasses open the parts.
template <class PartStorage>
class MultiPartStorage : public IStorage {
public:
    static constexpr uint32_t kNoPart = 0xFFFFFFFFu;

    ~MultiPartStorage() override = default;
    MultiPartStorage(const MultiPartStorage&) = delete;
    MultiPartStorage& operator=(const MultiPartStorage&) = delete;

    bool isOpen() const override { return !m_parts.empty(); }
    std::size_t read(void* dst, std::size_t len) override;
    std::size_t write(const void* src, std::size_t len) override;
    // The current part's position plus the current part's start; 0 while
    // no part is current (the next transfer starts in part 0).
    int64_t tell64() override;
    // A target exactly at the end of a part lands at the end of that part.
    void seek64(int64_t offset, int origin) override;

    // Opens part `index` into its slot (growing the list when needed).
    virtual bool openPart(uint32_t index) = 0;
    // Deletes the part storage; the slot stays, empty.
    virtual void releasePart(uint32_t index);
    virtual void close();
    virtual void flush() {}
    // The sum of all part sizes.
    virtual uint64_t totalSize();
    // The part holding logical `offset` and where that part starts.
    virtual bool locatePart(uint64_t offset, uint64_t& partIndex, uint64_t& partStart) = 0;
    // How far part `index` may grow: the maximum part size while writable.
    virtual uint64_t partCapacity(uint32_t index);
    // The size of open part `index`, 0 for an empty slot or beyond the list.
    virtual uint64_t partSize(uint32_t index);
    // The logical offset of the first byte of part `index`.
    virtual uint64_t partStart(uint32_t index);

    uint64_t settingA() const { return m_settingA; }
    void setSettingA(uint64_t value) { m_settingA = value; }
    uint64_t settingB() const { return m_settingB; }
    void setSettingB(uint64_t value) { m_settingB = value; }
    uint64_t maxPartSize() const { return m_maxPartSize; }
    void setMaxPartSize(uint64_t value) { m_maxPartSize = value; }

    std::size_t partCount() const { return m_parts.size(); }
    uint32_t currentPart() const { return m_currentIndex; }

protected:
    MultiPartStorage() = default;

    // Makes part `index` current at its offset 0, opening it when its slot
    // is empty; a writable storage with `mayCreate` creates a part beyond
    // the list.
    bool selectPart(uint32_t index, bool mayCreate);
    void clearCurrentPart();

    std::vector<std::unique_ptr<PartStorage>> m_parts;  // empty slot: part not open
    uint64_t m_settingA = 0;
    uint64_t m_settingB = 0;
    uint64_t m_maxPartSize = 0;
    uint64_t m_currentStart = 0;
    uint32_t m_currentIndex = kNoPart;
    // Set by writes and flushes: part sizes are refreshed before they are
    // reported, until the total size is recomputed.
    bool m_sizesDirty = false;

private:
    // Bytes between the part's position and `end`.
    static uint64_t bytesBefore(PartStorage& part, uint64_t end);
};

extern template class MultiPartStorage<FileStorage>;

}  // namespace VQ::GP
