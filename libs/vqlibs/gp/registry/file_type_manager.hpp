#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VQ::GP {

struct FileTypeGroupDescr;

struct FileTypeDescr {
    std::string name;
    std::string pluralName;
    FileTypeGroupDescr* group = nullptr;
    std::vector<std::string> extensions;
};

struct FileTypeGroupDescr {
    std::string name;
    std::string pluralName;
    std::vector<const FileTypeDescr*> types;
};

namespace DETAIL {
extern std::mutex s_mtxTypesGroups;
}  // namespace DETAIL

// The registry of file types and their groups. Registrations are accepted
// only while a registration scope is open; `init` opens one for the standard
// types and closes it again, and `deInit` releases what it registered.
class FileTypeManager {
public:
    enum eStdType : int {
        eStdTypeUnknown = 0,
        eStdTypeDirectory,
        eStdTypeVolume,
        eStdTypeWAV,
        eStdTypeAIFF,
        eStdTypeSD2,
        eStdTypeMIDI,
        eStdTypeExecutable,
        eStdTypeDynamicLibrary,
        eStdTypeGIF,
        eStdTypeBitmap,
        eStdTypePicture,
        eStdTypeJPEG,
        eStdTypePNG,
        eStdTypeTrueTypeFont,
        eStdTypeXML,
        eStdTypeCount
    };
    enum eStdGroup : int {
        eStdGroupAll = 0,
        eStdGroupAudio,
        eStdGroupSample,
        eStdGroupBitmap,
        eStdGroupMidiSequence,
        eStdGroupCount
    };

    // Registers the standard types and groups; true (also when already done).
    static bool init();
    // Releases every type and group.
    static void deInit();

    // Null unless initialised and a registration scope is open.
    static FileTypeDescr* registerType(const char* name, const char* pluralName, const char* extension);
    static FileTypeGroupDescr* registerGroup(const char* name, const char* pluralName);
    // Adds a 7-bit ASCII extension to a registered type (others are ignored).
    static void addExtension(FileTypeDescr* type, const char* extension);
    // Adds a type to a registered group.
    static void addType(FileTypeGroupDescr* group, const FileTypeDescr* type);

    static std::size_t typeCount();
    static std::size_t groupCount();
    static const FileTypeDescr* standardType(eStdType index);
    static const FileTypeGroupDescr* standardGroup(eStdGroup index);

private:
    struct Scope {
        int number = -1;
        int typeCount = -1;
        int groupCount = -1;
    };

    static void releaseStandardScope();

    static std::vector<std::unique_ptr<FileTypeDescr>> s_registeredTypes;
    static std::vector<std::unique_ptr<FileTypeGroupDescr>> s_registeredGroups;
    static FileTypeDescr* s_stdTypes[eStdTypeCount];
    static FileTypeGroupDescr* s_stdGroups[eStdGroupCount];
    static int s_openScopeTypeCount;
    static int s_openScopeGroupCount;
    static int s_scopeCounter;
    static Scope s_stdScope;
    static bool s_initialised;
};

}  // namespace VQ::GP
