#pragma once

#include "gp/storage/istorage.hpp"

namespace VQ::GP {

// Base of storages over forward-only sources (decompressors): a seek reads
// and discards up to the target, going back to the start first when the
// target lies behind. Seeking from the end is not possible.
class EmulatedSeekingStorage : public IStorage {
public:
    // Discarded bytes are read in blocks of this size.
    static constexpr std::size_t kSkipBlockSize = 102400;

    void seek64(int64_t offset, int origin) override;

    // Goes back to the start of the data; the position becomes 0.
    virtual void rewind() = 0;
};

}  // namespace VQ::GP
