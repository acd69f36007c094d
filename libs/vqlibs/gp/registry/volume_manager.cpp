#include "gp/registry/volume_manager.hpp"

#include "vqcore/board_root.hpp"

#include <mntent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace VQ::GP {

std::mutex volumeInfoMutex;
std::vector<VolumeInfo> VolumeManager::s_collVolumeInfos;
std::vector<VolumeListener> VolumeManager::s_collListeners;
bool VolumeManager::s_initialised = false;

namespace {

bool startsWith(const char* text, std::string_view prefix)
{
    return std::string_view(text).starts_with(prefix);
}

bool isOneOf(const char* text, std::initializer_list<std::string_view> names)
{
    for (const auto name : names) {
        if (name == text)
            return true;
    }
    return false;
}

bool isSystemMount(const mntent& entry)
{
    return startsWith(entry.mnt_dir, "/dev") || startsWith(entry.mnt_dir, "/sys") ||
           startsWith(entry.mnt_dir, "/proc") || startsWith(entry.mnt_dir, "/boot") ||
           std::strcmp(entry.mnt_type, "tmpfs") == 0;
}

int kindOf(const mntent& entry)
{
    if (isOneOf(entry.mnt_type, {"iso9660", "udf"}) || startsWith(entry.mnt_fsname, "/dev/scd"))
        return VolumeInfo::eKindOpticalDisc;
    if (isOneOf(entry.mnt_type, {"nfs", "smbfs", "cifs"}))
        return VolumeInfo::eKindNetworkShare;
    if (isOneOf(entry.mnt_type, {"btrfs", "ext2", "ext3", "ext4", "msdos", "ntfs", "xfs", "vfat"}) ||
        startsWith(entry.mnt_fsname, "/dev/hd") || startsWith(entry.mnt_fsname, "/dev/sd") ||
        startsWith(entry.mnt_fsname, "/dev/nvme"))
        return VolumeInfo::eKindLocalDisk;
    return VolumeInfo::eKindOther;
}

}  // namespace

bool VolumeManager::refresh()
{
    s_initialised = true;
    std::lock_guard lock(volumeInfoMutex);
    s_collVolumeInfos.clear();
    if (const char* home = std::getenv("HOME"))
        s_collVolumeInfos.push_back({home, VolumeInfo::eKindHomeFolder});

    FILE* mounts = setmntent(vq::os::board_path("/proc/self/mounts").c_str(), "r");
    if (!mounts)
        return true;
    mntent entry{};
    char buffer[1024];
    while (getmntent_r(mounts, &entry, buffer, sizeof buffer)) {
        if (!isSystemMount(entry))
            s_collVolumeInfos.push_back({entry.mnt_dir, kindOf(entry)});
    }
    endmntent(mounts);
    return true;
}

void VolumeManager::clear()
{
    if (!s_initialised)
        return;
    std::lock_guard lock(volumeInfoMutex);
    s_collVolumeInfos.clear();
    s_collListeners.clear();
    s_initialised = false;
}

std::vector<VolumeInfo> VolumeManager::volumes()
{
    std::lock_guard lock(volumeInfoMutex);
    return s_collVolumeInfos;
}

void VolumeManager::addListener(VolumeListener listener)
{
    std::lock_guard lock(volumeInfoMutex);
    s_collListeners.push_back(std::move(listener));
}

std::size_t VolumeManager::listenerCount()
{
    std::lock_guard lock(volumeInfoMutex);
    return s_collListeners.size();
}

}  // namespace VQ::GP
