/*
 * Checks the object pool and the two-key dictionary. The pool is built from a template, fills
 * itself with inactive objects under its own scene object, and lends them out until they are
 * returned. The dictionary test shows which kinds of access add an entry and which leave the table
 * as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/framework/BasePooler.h"
#include "game/framework/MultiKeyDictionary.h"
#include "tests/game/framework/HubTestWorld.h"

namespace Tromlet {
// Empty, since the pool needs just a component type to create and hand out.
class Coin : public engine::Component {};
}  // namespace Tromlet

namespace {

using Tromlet::BasePooler;
using Tromlet::Coin;

class PoolerTest : public HubTestWorld {
protected:
    void SetUp() override {
        // The base goes first because it makes the world in which the templates are registered.
        HubTestWorld::SetUp();
        world->RegisterTemplate("Coin", [](engine::SceneObject& root) { root.Add<Coin>(); });
        // The pool fills when it wakes, with the values its scene gave it.
        world->RegisterTemplate("Pool", [](engine::SceneObject& root) {
            auto& pool = root.Add<BasePooler<Coin>>();
            pool.m_template = "Coin";
            pool.m_size = 2;
        });
        pooler = world->Instantiate("Pool").Get<BasePooler<Coin>>();
    }
    // Points into the world, which owns the component, so it is valid only while that world lives.
    BasePooler<Coin>* pooler = nullptr;
};

TEST_F(PoolerTest, ThePoolStartsWithItsSizeAndGrowsByItWhenEmpty) {
    EXPECT_EQ(pooler->FreeCount(), 2u);
    EXPECT_EQ(pooler->Owner().ChildCount(), 2u);
    Coin* a = pooler->GetObject();
    Coin* b = pooler->GetObject();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->Owner().ActiveSelf());  // the caller activates it
    EXPECT_EQ(pooler->FreeCount(), 0u);

    // The pool is empty here, so it makes two more objects and lends one: four children, one free.
    // The used list keeps the order of lending.
    Coin* c = pooler->GetObject();
    EXPECT_EQ(pooler->Owner().ChildCount(), 4u);
    EXPECT_EQ(pooler->FreeCount(), 1u);
    EXPECT_EQ(pooler->GetAllUsedObjects(), (std::vector<Coin*>{a, b, c}));
}

TEST_F(PoolerTest, AReturnedObjectComesHomeInactiveAtTheOrigin) {
    engine::SceneObject& elsewhere = world->CreateObject("Elsewhere");
    Coin* coin = pooler->GetObject();
    // Activity, parent and position are each moved away from their resting values, so that the
    // checks below can see the return undo them.
    coin->Owner().SetActive(true);
    coin->Owner().SetParent(&elsewhere);
    coin->Owner().GetTransform().SetLocalPosition({3, 4, 5});

    pooler->ReturnObject(coin);
    EXPECT_EQ(coin->Owner().Parent(), &pooler->Owner());
    EXPECT_FALSE(coin->Owner().ActiveSelf());
    EXPECT_EQ(coin->Owner().GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(pooler->GetAllUsedObjects().empty());
    // The other object has been free all along, yet the one just returned is lent first.
    EXPECT_EQ(pooler->GetObject(), coin);
}

TEST(MultiKeyDictionaryTest, TheIndexerAddsAndContainsKeyDoesNot) {
    Tromlet::MultiKeyDictionary<std::string, int, std::string> table;
    EXPECT_FALSE(table.ContainsKey("Ball", 1));
    EXPECT_EQ(table.Count(), 0u);
    table["Ball"][1] = "red";
    EXPECT_TRUE(table.ContainsKey("Ball", 1));
    EXPECT_FALSE(table.ContainsKey("Ball", 2));
    // Reading through the indexer already creates Field with an empty inner table. Count goes by
    // first keys, so Ball and Field make 2.
    EXPECT_TRUE(table["Field"].empty());
    EXPECT_EQ(table.Count(), 2u);
}

}  // namespace
