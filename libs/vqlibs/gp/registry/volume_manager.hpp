#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace VQ::GP {

struct VolumeInfo {
    enum eKind : int {
        eKindOther = 0,
        eKindLocalDisk = 0x01,
        eKindOpticalDisc = 0x02,
        eKindNetworkShare = 0x10,
        eKindHomeFolder = 0x40,
    };

    std::string path;
    int kind = eKindOther;

    bool operator==(const VolumeInfo&) const = default;
};

// A party registered for the volume table (named; nothing is sent to it on
// this platform).
struct VolumeListener {
    std::string name;
};

extern std::mutex volumeInfoMutex;

// The table of the user's volumes: the home folder and the mounted file
// systems of the mount table, without the system's own mounts.
class VolumeManager {
public:
    // Rebuilds the table from $HOME and "/proc/self/mounts"; true.
    static bool refresh();
    // Empties the table and the listeners.
    static void clear();

    static std::vector<VolumeInfo> volumes();
    static void addListener(VolumeListener listener);
    static std::size_t listenerCount();

private:
    static std::vector<VolumeInfo> s_collVolumeInfos;
    static std::vector<VolumeListener> s_collListeners;
    static bool s_initialised;
};

}  // namespace VQ::GP
