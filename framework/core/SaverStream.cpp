/*
 * Writes a record through a temporary file and reads one back whole. Two fields carry the state of
 * a write: a negative mFd refuses further bytes and a second Commit, and a non-empty mTempPath
 * tells the destructor that a file is left to delete. Subclasses turn their data into bytes, pass
 * them to WriteBytes and end with Commit. The read side keeps nothing but the path.
 */
#include "framework/core/SaverStream.h"

#include "framework/core/TLogger.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempLetters = 6; // the XXXXXX that mkostemp fills with [A-Za-z0-9]

bool IsTempLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether `name` is a temporary file of a write of the record named `record`: exactly our own pattern.
bool IsTempOf(std::string_view name, std::string_view record) {
    // The length is compared first, which keeps both substr calls in range. For the record "save",
    // "save.tmp-a1B2c3" matches, while "save.tmp-a1B2c" and "save.bak.tmp-a1B2c3" do not.
    if (name.size() != record.size() + kTempMark.size() + kTempLetters || !name.starts_with(record) ||
        name.substr(record.size(), kTempMark.size()) != kTempMark) {
        return false;
    }
    const std::string_view letters = name.substr(name.size() - kTempLetters);
    return std::all_of(letters.begin(), letters.end(), IsTempLetter);
}

// A write cut short by a killed process leaves its temporary file behind; the record's next write takes
// them away. Only regular files of our pattern beside this record: anything else there is not ours.
void RemoveStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path record(path);
    const std::string name = record.filename().string();
    // A bare file name has an empty parent path, which cannot be listed, so "." stands in for it.
    const fs::path dir = record.parent_path().empty() ? fs::path(".") : record.parent_path();
    // The error_code overloads keep a file system failure in this clean-up from stopping the save;
    // a directory that cannot be listed just ends the loop.
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code statError;
        // is_regular_file follows links, so a link to a regular file has to be ruled out
        // separately.
        if (!IsTempOf(it->path().filename().string(), name) || it->is_symlink(statError) ||
            !it->is_regular_file(statError)) {
            continue;
        }
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            TLogger::Warning("SaverStream: removed " + it->path().string() + ", left by an interrupted save");
        } else if (removeError) {
            // remove also returns false, without an error, when the file is already gone; that
            // case is not logged.
            TLogger::Warning("SaverStream: cannot remove the stale " + it->path().string() + ": " +
                             removeError.message());
        }
    }
}

} // namespace

// ---- Writing ----------------------------------------------------------------------------------------------

SaverWriteStream::SaverWriteStream(std::string path) : mPath(std::move(path)) {
    // Has to run before this write makes its own temporary file, which would match the pattern and
    // be deleted. For the same reason a record can have only one open write at a time.
    RemoveStaleTemps(mPath);
    std::string pattern = mPath + std::string(kTempMark) + std::string(kTempLetters, 'X');
    // mkostemp replaces the X letters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    mFd = ::mkostemp(name.data(), O_CLOEXEC);
    if (mFd < 0) {
        Fail("cannot create a temporary file for", mPath, errno);
    }
    mTempPath = name.data();
}

// After a successful Commit neither test holds. After a failed one the path is still set, so the
// temporary file goes.
SaverWriteStream::~SaverWriteStream() {
    if (mFd >= 0) {
        ::close(mFd);
    }
    if (!mTempPath.empty()) {
        ::unlink(mTempPath.c_str());
    }
}

void SaverWriteStream::Write(std::string_view text) {
    WriteBytes(text.data(), text.size());
}

void SaverWriteStream::Close() {
    Commit();
}

void SaverWriteStream::WriteBytes(const void* bytes, std::size_t size) {
    if (mFd < 0) {
        throw std::logic_error("write to a closed saver stream of " + mPath);
    }
    const char* next = static_cast<const char*>(bytes);
    // write may take only part of the bytes: after 10 of 100, the loop goes on with the other 90.
    // A call interrupted by a signal took nothing and is repeated as it was.
    while (size > 0) {
        const ssize_t written = ::write(mFd, next, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("cannot write", mTempPath, errno);
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
}

void SaverWriteStream::Commit() {
    if (mFd < 0) {
        throw std::logic_error("saver stream of " + mPath + " closed twice");
    }
    // The data must be on the disk before the rename; otherwise a power loss could leave the
    // record's name on an incomplete file.
    if (::fsync(mFd) != 0) {
        Fail("cannot flush", mTempPath, errno);
    }
    // mFd is given up before close is called, so the destructor cannot close the same number again
    // if close fails.
    const int fd = std::exchange(mFd, -1);
    if (::close(fd) != 0) {
        Fail("cannot close", mTempPath, errno);
    }
    if (::rename(mTempPath.c_str(), mPath.c_str()) != 0) {
        Fail("cannot replace", mPath, errno);
    }
    // Cleared only after the rename; until then the destructor must still find the file.
    mTempPath.clear();
    // The rename itself lasts only once the directory entry is on the disk.
    const std::string dir = std::filesystem::path(mPath).parent_path().string();
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The record is already replaced at this point, so a failure to open or flush the directory is
    // not reported.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// ---- Reading ----------------------------------------------------------------------------------------------

SaverReadStream::SaverReadStream(std::string path) : mPath(std::move(path)) {}

std::string SaverReadStream::ReadToEnd() {
    std::string text = ReadAllBytes();
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

// Opens the file anew at each call, so a missing file is reported here and not by the constructor.
std::string SaverReadStream::ReadAllBytes() {
    std::ifstream in(mPath, std::ios::binary);
    if (!in) {
        Fail("cannot open", mPath, errno);
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Fail("cannot read", mPath, errno);
    }
    return bytes;
}

} // namespace Corvane
