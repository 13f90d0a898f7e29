#pragma once

#include "framework/core/ActionDo.h"
#include "framework/core/ObjectPool.h"

#include <string>

namespace Corvane {

/// Reads a whole text file and hands it to a callback, trying a second time 20 frames after a failed
/// read. Loaders come from a pool: the callback calls Dispose once it has used the text, and must not
/// touch the loader afterwards. Main thread only.
class FileLoader {
public:
    /// Frames between a failed attempt and the next one.
    static constexpr int kRetryFrames = 20;

    /// The text read; "" until a read succeeds.
    std::string content;
    /// Set once an attempt has failed (also when a later attempt succeeds).
    bool isError = false;

    /// Takes a loader from the pool and makes the first attempt at once: a readable file calls
    /// pLoadOver before this returns. After two failed attempts pLoadOver gets an empty content about
    /// 40 frames later, and the last error is logged.
    static void LoadFile(const std::string& pPath, ActionDo::EventCallback<FileLoader*> pLoadOver);

    /// Drops the content and returns the loader to the pool.
    void Dispose();

private:
    void DoLoadFile();
    void LoadComplate();

    static ObjectPool<FileLoader> sPool;

    std::string mPath;
    ActionDo::EventCallback<FileLoader*> mOnLoadOver;
    std::string mError;
    int mLoadIndex = 0;
};

} // namespace Corvane
