/*
 * Maps a view's small event numbers to ids in the shared event centre through a table keyed by the
 * owner's type. SetOwer has to come before Add or Remove, since without an owner there is no block
 * to find. Instances of one view type share a block, so Remove through one clears the
 * registrations of the others too.
 */
#include "framework/ui/UEvent.h"

#include "framework/core/EventId.h"
#include "framework/core/TLogger.h"

namespace Corvane {

int UEvent::GenEventId(int pEvent) {
    if (!mOwer) {
        TLogger::Error("UEvent without an owner");
        return EventId::kUIBase + pEvent;
    }
    auto it = sEventId.find(*mOwer);
    if (it == sEventId.end()) {
        // The block's base alone is stored, so every later call maps an event to the same id.
        it = sEventId.emplace(*mOwer, EventId::kUIBase + sCurCount).first;
        // Blocks are ten apart, so event 3 is 2003 for the first type and 2013 for the second.
        sCurCount += 10;
    }
    return pEvent + it->second;
}

bool UEvent::Accepts(int pEventId) {
    if (pEventId > kMaxEvent) {
        TLogger::Error("UI Event Id Must Less Then 10");
        return false;
    }
    return true;
}

void UEvent::Remove() {
    if (!mOwer) {
        return;
    }
    const auto it = sEventId.find(*mOwer);
    if (it == sEventId.end()) {
        return;
    }
    const auto table = EventCenter::Get(GameElement::Module);
    for (int e = 0; e <= kMaxEvent; ++e) {
        table->Delete(it->second + e);
    }
}

// Remove finds no block after this, so it has to run first if the registrations are to go as well.
void UEvent::ClearData() {
    sEventId.clear();
    sCurCount = 0;
}

} // namespace Corvane
