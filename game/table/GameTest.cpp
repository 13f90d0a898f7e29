/*
 * Shows a running hit count for each box: Start looks up one text per entry of the box table and
 * writes 0, and later UpdateAwardNum calls show the next number.
 */
#include "game/table/GameTest.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/table/Velmoor.h"

#include <string>

void GameTest::Start() {
    awardList.clear();
    awawdCount.clear();
    for (int i = 0; i < static_cast<int>(Velmoor::boxTable.Count()); ++i) {
        engine::SceneObject* object = GetEngine().FindAny("award" + std::to_string(i));
        engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        if (text == nullptr) {
            engine::Log::Warning("GameTest: no text \"award" + std::to_string(i) + "\"");
        }
        awardList.emplace_back(text);
        awawdCount.push_back(0);
        UpdateAwardNum(i);
    }
}

void GameTest::UpdateAwardNum(int index) {
    if (index < 0 || index >= static_cast<int>(awawdCount.size())) {
        engine::Log::Warning("GameTest: no box " + std::to_string(index));
        return;
    }
    const auto i = static_cast<size_t>(index);
    if (awardList[i]) {
        awardList[i]->SetText(std::to_string(awawdCount[i]));
    }
    // The count stays one ahead of the text: the call from Start shows 0 and leaves 1, so the
    // first hit shows 1 and leaves 2.
    ++awawdCount[i];
}
