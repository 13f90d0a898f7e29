#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Corvane {

/// The write side of a saver's file. The record's file is replaced only once the whole record is written:
/// the bytes go to a temporary file beside it, which Close flushes to the disk and renames over the
/// record's file, so a crash or a failure at any point leaves the old file as it was. Failures throw
/// std::runtime_error naming the file; the savers catch and log them.
class SaverWriteStream {
public:
    /// Starts a write of the file at `path` (its directory must exist).
    explicit SaverWriteStream(std::string path);
    /// Removes the temporary file of a write that was not closed.
    virtual ~SaverWriteStream();
    SaverWriteStream(const SaverWriteStream&) = delete;
    SaverWriteStream& operator=(const SaverWriteStream&) = delete;

    /// Appends UTF-8 text.
    virtual void Write(std::string_view text);
    /// Finishes the write and puts the new file in place of the old one.
    virtual void Close();

protected:
    void WriteBytes(const void* bytes, std::size_t size);
    /// Flushes the temporary file to the disk and renames it over the record's file.
    void Commit();
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    std::string mTempPath;
    int mFd = -1;
};

/// The read side of a saver's file. Failures throw std::runtime_error naming the file.
class SaverReadStream {
public:
    /// Opens the file at `path` for reading.
    explicit SaverReadStream(std::string path);
    virtual ~SaverReadStream() = default;
    SaverReadStream(const SaverReadStream&) = delete;
    SaverReadStream& operator=(const SaverReadStream&) = delete;

    /// The whole file as UTF-8 text (a leading byte-order mark dropped).
    virtual std::string ReadToEnd();

protected:
    /// The whole file, byte for byte.
    std::string ReadAllBytes();
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

} // namespace Corvane
