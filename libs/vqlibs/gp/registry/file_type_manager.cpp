#include "gp/registry/file_type_manager.hpp"

#include <algorithm>
#include <initializer_list>

namespace VQ::GP {

namespace DETAIL {
std::mutex s_mtxTypesGroups;
}  // namespace DETAIL

std::vector<std::unique_ptr<FileTypeDescr>> FileTypeManager::s_registeredTypes;
std::vector<std::unique_ptr<FileTypeGroupDescr>> FileTypeManager::s_registeredGroups;
FileTypeDescr* FileTypeManager::s_stdTypes[eStdTypeCount] = {};
FileTypeGroupDescr* FileTypeManager::s_stdGroups[eStdGroupCount] = {};
int FileTypeManager::s_openScopeTypeCount = -1;
int FileTypeManager::s_openScopeGroupCount = -1;
int FileTypeManager::s_scopeCounter = 0;
FileTypeManager::Scope FileTypeManager::s_stdScope;
bool FileTypeManager::s_initialised = false;

namespace {

struct StandardType {
    const char* name;
    const char* pluralName;
    std::initializer_list<const char*> extensions;
};

// In the order of eStdType.
const StandardType kStandardTypes[] = {
    {"Unknown", "All Files", {"*"}},
    {"Directory", "Directories", {"*"}},
    {"Volume", "Volumes", {"*"}},
    {"WAV File", "WAV Files", {"wav"}},
    {"AIFF File", "AIFF Files", {"aif", "aiff"}},
    {"SD2 File", "SD2 Files", {"sd2"}},
    {"MIDI File", "MIDI Files", {"mid"}},
    {"Executable File", "Executable Files", {""}},
    {"Dynamic Link Library", "Dynamic Link Libraries", {"so"}},
    {"GIF File", "GIF Files", {"gif"}},
    {"Bitmap File", "Bitmap Files", {"bmp"}},
    {"Picture File", "Picture Files", {"pic"}},
    {"JPEG File", "JPEG Files", {"jpeg", "jpg", "jpe", "jfif", "jif"}},
    {"PNG File", "PNG Files", {"png"}},
    {"True Type Font", "True Type Fonts", {"ttf"}},
    {"XML File", "XML Files", {"xml"}},
};
static_assert(std::size(kStandardTypes) == FileTypeManager::eStdTypeCount);

bool isAscii(const char* text)
{
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

template <typename T>
bool isRegistered(const std::vector<std::unique_ptr<T>>& registered, const T* entry)
{
    return entry && std::any_of(registered.begin(), registered.end(),
                                [entry](const std::unique_ptr<T>& candidate) { return candidate.get() == entry; });
}

}  // namespace

bool FileTypeManager::init()
{
    if (s_initialised)
        return true;
    s_initialised = true;

    {
        std::lock_guard lock(DETAIL::s_mtxTypesGroups);
        if (s_openScopeTypeCount == -1 && s_openScopeGroupCount == -1) {
            s_openScopeTypeCount = static_cast<int>(s_registeredTypes.size());
            s_openScopeGroupCount = static_cast<int>(s_registeredGroups.size());
            s_stdScope = {s_scopeCounter, s_openScopeTypeCount, s_openScopeGroupCount};
            ++s_scopeCounter;
        } else {
            s_stdScope = {};
        }
    }

    for (int index = 0; index < eStdTypeCount; ++index) {
        const StandardType& standard = kStandardTypes[index];
        auto extension = standard.extensions.begin();
        FileTypeDescr* type = registerType(standard.name, standard.pluralName, *extension);
        for (++extension; extension != standard.extensions.end(); ++extension)
            addExtension(type, *extension);
        s_stdTypes[index] = type;
    }

    s_stdGroups[eStdGroupAll] = s_stdTypes[eStdTypeUnknown] ? s_stdTypes[eStdTypeUnknown]->group : nullptr;
    s_stdGroups[eStdGroupAudio] = registerGroup("Audio File", "Audio Files");
    addType(s_stdGroups[eStdGroupAudio], s_stdTypes[eStdTypeWAV]);
    addType(s_stdGroups[eStdGroupAudio], s_stdTypes[eStdTypeAIFF]);
    s_stdGroups[eStdGroupSample] = registerGroup("Sample File", "Sample Files");
    s_stdGroups[eStdGroupBitmap] = registerGroup("Bitmap File", "Bitmap Files");
    s_stdGroups[eStdGroupMidiSequence] = registerGroup("Midi Sequence", "Midi Sequences");
    addType(s_stdGroups[eStdGroupMidiSequence], s_stdTypes[eStdTypeMIDI]);

    std::lock_guard lock(DETAIL::s_mtxTypesGroups);
    if (s_stdScope.number != -1 && s_openScopeTypeCount == s_stdScope.typeCount &&
        s_openScopeGroupCount == s_stdScope.groupCount && s_scopeCounter == s_stdScope.number + 1) {
        s_openScopeTypeCount = -1;
        s_openScopeGroupCount = -1;
    }
    return true;
}

void FileTypeManager::releaseStandardScope()
{
    std::lock_guard lock(DETAIL::s_mtxTypesGroups);
    const bool scopeOpen = s_openScopeTypeCount != -1 || s_openScopeGroupCount != -1;
    if (scopeOpen || s_stdScope.number == -1 || s_scopeCounter != s_stdScope.number + 1)
        return;
    s_registeredGroups.resize(static_cast<std::size_t>(s_stdScope.groupCount));
    s_registeredTypes.resize(static_cast<std::size_t>(s_stdScope.typeCount));
    s_stdScope = {};
    --s_scopeCounter;
}

void FileTypeManager::deInit()
{
    if (!s_initialised)
        return;
    releaseStandardScope();
    {
        std::lock_guard lock(DETAIL::s_mtxTypesGroups);
        s_registeredTypes.clear();
        s_registeredGroups.clear();
        std::fill(std::begin(s_stdTypes), std::end(s_stdTypes), nullptr);
        std::fill(std::begin(s_stdGroups), std::end(s_stdGroups), nullptr);
    }
    s_initialised = false;
}

FileTypeGroupDescr* FileTypeManager::registerGroup(const char* name, const char* pluralName)
{
    std::lock_guard lock(DETAIL::s_mtxTypesGroups);
    if (!s_initialised || s_openScopeTypeCount == -1 || s_openScopeGroupCount == -1)
        return nullptr;
    auto group = std::make_unique<FileTypeGroupDescr>();
    group->name = name ? name : "";
    group->pluralName = pluralName ? pluralName : "";
    s_registeredGroups.push_back(std::move(group));
    return s_registeredGroups.back().get();
}

FileTypeDescr* FileTypeManager::registerType(const char* name, const char* pluralName, const char* extension)
{
    FileTypeGroupDescr* group = registerGroup(name, pluralName);
    if (!group)
        return nullptr;
    FileTypeDescr* type = nullptr;
    {
        std::lock_guard lock(DETAIL::s_mtxTypesGroups);
        auto created = std::make_unique<FileTypeDescr>();
        created->name = group->name;
        created->pluralName = group->pluralName;
        created->group = group;
        s_registeredTypes.push_back(std::move(created));
        type = s_registeredTypes.back().get();
    }
    addExtension(type, extension);
    addType(group, type);
    return type;
}

void FileTypeManager::addExtension(FileTypeDescr* type, const char* extension)
{
    std::lock_guard lock(DETAIL::s_mtxTypesGroups);
    if (extension && isRegistered(s_registeredTypes, static_cast<const FileTypeDescr*>(type)) && isAscii(extension))
        type->extensions.emplace_back(extension);
}

void FileTypeManager::addType(FileTypeGroupDescr* group, const FileTypeDescr* type)
{
    std::lock_guard lock(DETAIL::s_mtxTypesGroups);
    if (isRegistered(s_registeredGroups, static_cast<const FileTypeGroupDescr*>(group)))
        group->types.push_back(type);
}

std::size_t FileTypeManager::typeCount()
{
    std::lock_guard lock(DETAIL::s_mtxTypesGroups);
    return s_registeredTypes.size();
}

std::size_t FileTypeManager::groupCount()
{
    std::lock_guard lock(DETAIL::s_mtxTypesGroups);
    return s_registeredGroups.size();
}

const FileTypeDescr* FileTypeManager::standardType(eStdType index)
{
    return index >= 0 && index < eStdTypeCount ? s_stdTypes[index] : nullptr;
}

const FileTypeGroupDescr* FileTypeManager::standardGroup(eStdGroup index)
{
    return index >= 0 && index < eStdGroupCount ? s_stdGroups[index] : nullptr;
}

}  // namespace VQ::GP
