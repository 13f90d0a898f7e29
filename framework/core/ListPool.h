#pragma once

#include "framework/core/ExList.h"
#include "framework/core/ObjectPool.h"

namespace Corvane {

/// The process-wide pool of ExList<T>; a list comes back emptied. Main thread only.
template <typename T> class ListPool {
public:
    /// An empty list, owned by the pool; give it back with Release.
    static ExList<T>* Get() { return Pool().Get(); }
    /// Empties the list and returns it to the pool.
    static void Release(ExList<T>* toRelease) { Pool().Release(toRelease); }

private:
    static ObjectPool<ExList<T>>& Pool() {
        static ObjectPool<ExList<T>> sListPool({}, [](ExList<T>& list) { list.Clear(); });
        return sListPool;
    }
};

} // namespace Corvane
