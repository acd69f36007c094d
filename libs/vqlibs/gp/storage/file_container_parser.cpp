/*
 * Implements one node of a chain of parsers, each owning the node below it and pointing back to
 * the one above. Range scans go to the shared storage, while the lookups here find nothing, so a
 * node that can answer them must override them.
 */
#include "gp/storage/file_container_parser.hpp"

#include "gp/storage/file_container_storage.hpp"

namespace VQ::GP {

FileContainerParser::FileContainerParser(FileContainerStorage* storage, FileContainerParser* parent,
                                         const FileContainer::ContentInfo& item)
    : m_item(item), m_storage(storage), m_parent(parent)
{
}

// The child chain goes first (member order), then the lists.
FileContainerParser::~FileContainerParser() = default;

bool FileContainerParser::getAvailableTocs()
{
    return m_storage->getAvailableTocsFromRange(m_tocs, m_item.dataStart, m_item.size);
}

bool FileContainerParser::findContentByName(const std::string&, uint32_t, FileContainer::ContentInfo&)
{
    return false;
}

bool FileContainerParser::findContentById(uint32_t, uint32_t, FileContainer::ContentInfo&)
{
    return false;
}

bool FileContainerParser::selectContentByName(const std::string&, uint32_t, FileContainer::ContentLocation&)
{
    return false;
}

bool FileContainerParser::selectContentById(uint32_t, uint32_t, FileContainer::ContentLocation&)
{
    return false;
}

void FileContainerParser::appendParentPath(std::string& path)
{
    if (m_parent)
        m_parent->appendPath(path);
}

bool FileContainerParser::appendPath(std::string& path)
{
    // The old length marks where the ancestors go. With "x" in `path`, the item "b" and a root
    // "a", the text grows to "x<b" and then to "x<a<b".
    const std::size_t length = path.size();
    path += '<';
    path += m_item.name;
    std::string prefix;
    for (const FileContainerParser* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        prefix.insert(0, "<" + ancestor->m_item.name);
    path.insert(length, prefix);
    // A lone "<" comes from an unnamed parser without ancestors and counts as no path.
    return path.size() > length + 1;
}

void FileContainerParser::setChild(std::unique_ptr<FileContainerParser> child)
{
    // Destroys the previous child and the chain it owns, so pointers into that chain end here.
    m_child = std::move(child);
}

}  // namespace VQ::GP
