/*
 * Exercises three containers through their return values: a list used from both ends, a dictionary
 * that can also be read by position, and a picker that hands out the numbers of a range in rounds.
 * Each test goes on with one object, so later expectations depend on the steps before them.
 */
#include "framework/core/ExList.h"
#include "framework/core/ListDictionary.h"
#include "framework/core/NumberChoose.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Corvane::ExList;
using Corvane::ListDictionary;
using Corvane::NumberChoose;

namespace {

TEST(ExListTest, StackAndQueueOperationsGiveTheDefaultWhenEmpty) {
    ExList<int> numbers;
    EXPECT_EQ(numbers.PopFirst(), 0);
    EXPECT_EQ(numbers.PopLast(), 0);
    EXPECT_EQ(numbers.GetFirst(), 0);
    EXPECT_EQ(numbers.GetLast(), 0);
    ExList<std::string*> pointers;
    EXPECT_EQ(pointers.PopFirst(), nullptr);

    EXPECT_TRUE(numbers.AddNoMul(1));
    EXPECT_TRUE(numbers.AddNoMul(2));
    // The refused second 1 leaves 1, 2; with 3 added, popping both ends leaves just the 2.
    EXPECT_FALSE(numbers.AddNoMul(1));
    numbers.Add(3);
    EXPECT_EQ(numbers.GetFirst(), 1);
    EXPECT_EQ(numbers.GetLast(), 3);
    EXPECT_EQ(numbers.PopFirst(), 1);
    EXPECT_EQ(numbers.PopLast(), 3);
    EXPECT_EQ(numbers.Count(), 1u);
    EXPECT_EQ(numbers.Get(0), 2);
}

TEST(ListDictionaryTest, ReplacingAKeepsItsPlaceAndRemovingKeepsTheOrder) {
    ListDictionary<std::string, int> dictionary(4);
    dictionary.Add("a", 1);
    dictionary.Add("b", 2);
    dictionary.Add("a", 3);
    EXPECT_EQ(dictionary.Count(), 2);
    EXPECT_EQ(dictionary.GetByIndex(0), 3);
    EXPECT_EQ(dictionary.GetByIndex(1), 2);
    EXPECT_EQ(dictionary.GetIndexByKey("b"), 1);
    EXPECT_EQ(dictionary.GetIndexByKey("z"), -1);
    EXPECT_EQ(dictionary.GetByIndex(2), 0);
    EXPECT_EQ(dictionary.GetByIndex(-1), 0);
    EXPECT_EQ(dictionary.GetByKey("a"), 3);

    dictionary.Add("c", 4);
    // From a, b, c the first goes, so b moves to index 0 and c to 1. Removing the absent "z"
    // changes nothing.
    dictionary.Remove("a");
    dictionary.Remove("z");
    EXPECT_EQ(dictionary.Count(), 2);
    EXPECT_FALSE(dictionary.Contains("a"));
    EXPECT_EQ(dictionary.GetIndexByKey("c"), 1);
    int value = 0;
    EXPECT_TRUE(dictionary.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(dictionary.TryGetValue("a", value));
}

TEST(NumberChooseTest, DrawsEveryNumberOnceBeforeStartingOver) {
    engine::Random::Global().Seed(7);
    NumberChoose choose;
    choose.SetData(1, 3);
    for (int round = 0; round < 3; ++round) {
        // A multiset leaves the order of the draws free but still shows a repeat, which a set
        // would hide.
        std::multiset<int> drawn;
        for (int i = 0; i < 3; ++i) {
            drawn.insert(choose.CirclePick());
        }
        EXPECT_EQ(drawn, (std::multiset<int>{1, 2, 3}));
    }

    // Starts a round and breaks it off. Without the reset, the next three picks would be the two
    // numbers left and one of a new round.
    choose.CirclePick();
    choose.ResetPickedData();
    std::multiset<int> drawn;
    for (int i = 0; i < 3; ++i) {
        drawn.insert(choose.CirclePick());
    }
    EXPECT_EQ(drawn, (std::multiset<int>{1, 2, 3}));

    // The upper bound lies below the lower one, so there is nothing to draw.
    choose.SetData(5, 4);
    EXPECT_EQ(choose.CirclePick(), -1);
}

} // namespace
