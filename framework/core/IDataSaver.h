#pragma once

namespace Corvane {

/// A store of one record object of type T.
template <typename T> class IDataSaver {
public:
    virtual ~IDataSaver() = default;

    /// Hands over the record to be stored.
    virtual void Save(const T& data) = 0;
    /// Reads the stored record into `data`; true when one was read, else `data` is a default record.
    virtual bool Load(T& data) = 0;
    /// Removes the stored record.
    virtual void Delete() = 0;
};

} // namespace Corvane
