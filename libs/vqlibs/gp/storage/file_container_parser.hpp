#pragma once

#include "gp/storage/file_container.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VQ::GP {

class FileContainerStorage;

// Stands for a container or for an item inside one. The container storage
// is the root parser; parsers made for items are chained below it, each
// owning its child. Only the root answers lookups: an item parser answers
// every lookup with false.
class FileContainerParser {
public:
    // A parser for `item`, read through `storage`, below `parent`.
    FileContainerParser(FileContainerStorage* storage, FileContainerParser* parent,
                        const FileContainer::ContentInfo& item);
    virtual ~FileContainerParser();
    FileContainerParser(const FileContainerParser&) = delete;
    FileContainerParser& operator=(const FileContainerParser&) = delete;

    // Collects the table blocks in the parser's own range.
    virtual bool getAvailableTocs();
    virtual bool findContentByName(const std::string& name, uint32_t version, FileContainer::ContentInfo& info);
    virtual bool findContentById(uint32_t contentId, uint32_t version, FileContainer::ContentInfo& info);
    virtual bool selectContentByName(const std::string& name, uint32_t version,
                                     FileContainer::ContentLocation& location);
    virtual bool selectContentById(uint32_t contentId, uint32_t version, FileContainer::ContentLocation& location);
    // The parent's path, appended to `path`; nothing for the root.
    virtual void appendParentPath(std::string& path);
    // Appends "<" and the parser's name, with "<" and each ancestor's name
    // put in front, root first: "<root<item".
    virtual bool appendPath(std::string& path);

    const std::string& name() const { return m_item.name; }
    const FileContainer::ContentInfo& item() const { return m_item; }
    const std::vector<FileContainer::TocInfo>& tocs() const { return m_tocs; }
    const std::vector<FileContainer::MetadataBlock>& metadata() const { return m_metadata; }
    FileContainerParser* parent() const { return m_parent; }
    FileContainerParser* child() const { return m_child.get(); }

    // Replaces the child chain below this parser.
    void setChild(std::unique_ptr<FileContainerParser> child);
    void deleteChildChain() { m_child.reset(); }

protected:
    std::vector<FileContainer::TocInfo> m_tocs;
    std::vector<FileContainer::MetadataBlock> m_metadata;
    FileContainer::ContentInfo m_item;
    FileContainerStorage* m_storage;
    FileContainerParser* m_parent;

private:
    std::unique_ptr<FileContainerParser> m_child;
};

}  // namespace VQ::GP
