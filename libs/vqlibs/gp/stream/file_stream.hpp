#pragma once

#include "gp/storage/file_storage.hpp"
#include "gp/stream/stream.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace VQ::GP {

// A stream of kind T (Stream or a stream with its own storage on top) over a
// file it holds. Destruction deletes an attached item storage, then closes
// the file, then destroys the T part.
template <class T>
class FileStreamBase : public T {
public:
    // Adopts an open file, closed with the stream (see FileStorage); `args`
    // construct the T part.
    template <class... TArgs>
    FileStreamBase(FILE* file, int mode, bool lock, TArgs&&... args)
        : T(std::forward<TArgs>(args)...), m_fileStorage(file, mode, lock)
    {
        this->attachStorage(&m_fileStorage);
    }

    // Opens the file at `path` (see FileStorage::open); the file storage's
    // state tells whether that worked.
    template <class... TArgs>
    FileStreamBase(const std::string& path, int mode, int lockKind, TArgs&&... args)
        : T(std::forward<TArgs>(args)...)
    {
        m_fileStorage.open(path, mode, lockKind);
        this->attachStorage(&m_fileStorage);
    }

    FileStorage& fileStorage() { return m_fileStorage; }

    // Makes the stream go through `item`, a storage on a part of the file
    // (an item of a container file), owned by the stream.
    void attachItemStorage(std::unique_ptr<IStorage> item)
    {
        m_itemStorage = std::move(item);
        this->attachStorage(m_itemStorage.get());
    }

protected:
    // Declared in this order so that the item storage goes before the file.
    FileStorage m_fileStorage;
    std::unique_ptr<IStorage> m_itemStorage;
};

class FileStream : public FileStreamBase<Stream> {
public:
    using FileStreamBase::FileStreamBase;
};

}  // namespace VQ::GP
