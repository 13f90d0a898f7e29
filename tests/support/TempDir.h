/*
 * Gives a test a scratch directory of its own: the constructor claims an unused name, and File
 * builds paths below it without creating anything.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace testsupport {

/// A fresh directory under the system temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        auto base = std::filesystem::temp_directory_path();
        for (;;) {
            mPath = base / ("velmoor-test-" + std::to_string(rd()) + std::to_string(rd()));
            // create_directories returns false if the directory already exists, so a name clash
            // draws new numbers; a real failure throws and ends the loop.
            if (std::filesystem::create_directories(mPath)) {
                break;
            }
        }
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string Str() const { return mPath.string(); }
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

} // namespace testsupport
