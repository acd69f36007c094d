#pragma once

#include <cstdint>

namespace VQ::GP {

namespace DETAIL {

// Keeps account of resources; the state word is the tracker's own.
class ResourceTrackerBase {
public:
    virtual ~ResourceTrackerBase() = default;

protected:
    uintptr_t m_state = 0;
};

class TUResourceTracker : public ResourceTrackerBase {};

}  // namespace DETAIL

class ResourceTracker : public DETAIL::TUResourceTracker {};

}  // namespace VQ::GP
