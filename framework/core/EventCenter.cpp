/*
 * Keeps one event table per game element and runs an id's callbacks synchronously. Callbacks are
 * stored type-erased beside a shape describing their argument and result types, and a dispatch is
 * checked against that shape before any of them runs. Callback lists are copied on every change
 * and swapped in whole, so a running dispatch goes on with the list it started from.
 */
#include "framework/core/EventCenter.h"

#include "framework/core/TLogger.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace Corvane {

std::map<GameElement, std::shared_ptr<EventCenter>>& EventCenter::Tables() {
    static std::map<GameElement, std::shared_ptr<EventCenter>> sEvent;
    return sEvent;
}

std::shared_ptr<EventCenter> EventCenter::Get(GameElement pElement) {
    std::shared_ptr<EventCenter>& table = Tables()[pElement];
    if (table == nullptr) {
        table = std::make_shared<EventCenter>();
    }
    return table;
}

void EventCenter::ClearData() {
    // Taken out first, so that a table asked for while the old ones are cleared is a new one.
    std::map<GameElement, std::shared_ptr<EventCenter>> tables;
    // The old tables end up in the local map, so those that nobody else holds are destroyed when
    // this function returns.
    tables.swap(Tables());
    for (auto& [element, table] : tables) {
        table->Clear();
    }
}

void EventCenter::AddEntry(int pId, const Shape& shape, const Entry* entry) {
    // Indexing creates the id even when the callback is empty and nothing gets listed.
    CallbackList& list = mEventPool[pId];
    if (entry == nullptr) {
        return;
    }
    // Must be settled before the shape is read: an id without callbacks may still have a null
    // shape.
    const bool listed = list.entries != nullptr && !list.entries->empty();
    // Compares the type_info objects rather than their addresses, since equal types need not share
    // one address.
    if (listed && *list.shape->signature != *shape.signature) {
        return;
    }
    auto entries =
        listed ? std::make_shared<std::vector<Entry>>(*list.entries) : std::make_shared<std::vector<Entry>>();
    entries->push_back(*entry);
    // An id whose callbacks were all removed takes the shape of the next one added, which may
    // differ from the earlier shape.
    list.shape = &shape;
    list.entries = std::move(entries);
}

void EventCenter::RemoveEntry(int pId, const Shape& shape, const CallbackIdentity& identity) {
    auto it = mEventPool.find(pId);
    if (it == mEventPool.end() || it->second.entries == nullptr || it->second.entries->empty()) {
        return;
    }
    CallbackList& list = it->second;
    if (*list.shape->signature != *shape.signature) {
        return;
    }
    const std::vector<Entry>& current = *list.entries;
    // Searches from the back, so that of a callback added twice the later registration goes first.
    auto last = std::find_if(current.rbegin(), current.rend(),
                             [&](const Entry& entry) { return entry.identity == identity; });
    if (last == current.rend()) {
        return;
    }
    auto entries = std::make_shared<std::vector<Entry>>(current);
    // Turns the reverse position into an index: in A, B, A the last A is 3 steps from rend, and 3
    // - 1 = 2 is its place from the front.
    entries->erase(entries->begin() + (std::distance(last, current.rend()) - 1));
    list.entries = std::move(entries);
}

void EventCenter::Delete(int pId) {
    mEventPool.erase(pId);
}

void EventCenter::Dispatch(int pId, const EventArgs& pArgs) {
    Run(pId, pArgs, nullptr);
}

void EventCenter::Clear() {
    mEventPool.clear();
}

std::any EventCenter::Run(int pId, const EventArgs& pArgs, const std::type_info* wantedResult) {
    auto it = mEventPool.find(pId);
    if (it == mEventPool.end() || it->second.entries == nullptr || it->second.entries->empty()) {
        return {};
    }
    const Shape& shape = *it->second.shape;
    // The count is compared first, so the loop never reads past the given arguments. Types must
    // match exactly: an int does not fit a float parameter.
    bool fits = pArgs.size() == shape.arity;
    for (std::size_t i = 0; fits && i < shape.arity; ++i) {
        fits = pArgs[i].type() == *shape.arguments[i];
    }
    if (!fits) {
        TLogger::Error("EventCenter: the arguments of event " + std::to_string(pId) +
                       " do not fit its callbacks (" + std::to_string(pArgs.size()) + " given, " +
                       std::to_string(shape.arity) + " expected, or of other types)");
        assert(false && "event dispatched with arguments of another shape");
        return {};
    }
    // Callbacks returning void pass whatever type was asked for; their empty result becomes
    // nullopt in the typed Dispatch.
    if (wantedResult != nullptr && *shape.result != typeid(void) && *shape.result != *wantedResult) {
        TLogger::Error("EventCenter: the callbacks of event " + std::to_string(pId) +
                       " return another type than the one asked for");
        assert(false && "event dispatched for a result of another type");
        return {};
    }
    // The snapshot keeps the list alive while callbacks change (or clear) this table.
    const std::shared_ptr<const std::vector<Entry>> snapshot = it->second.entries;
    std::any result;
    for (const Entry& entry : *snapshot) {
        // Each callback overwrites the result of the one before, so the last registered decides
        // what is returned.
        result = entry.invoke(pArgs);
    }
    return result;
}

} // namespace Corvane
