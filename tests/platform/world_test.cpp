// The object world on its own, without an engine: what the core floor serves by itself.
#include "platform/core/world.h"
#include "platform/core/clone.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

struct Journal {
  std::vector<std::string> lines;
};

class Note : public Component {
 public:
  // Not owned, and used by Awake and OnDestroy without a check: it must be set before the
  // component wakes and stay valid until it is destroyed.
  Journal* journal = nullptr;
  std::string tag;
  void Awake() override { journal->lines.push_back(tag + ".Awake"); }
  void OnDestroy() override { journal->lines.push_back(tag + ".OnDestroy"); }
};

// AddComponent returns the Note before its fields can be set, yet Awake writes through `journal`.
// Deferring holds Awake back until EndDeferredAwake, when both fields are in place.
Note* AddNote(GameObject* o, Journal& journal, const std::string& tag) {
  World::Current().BeginDeferredAwake();
  auto* n = o->AddComponent<Note>();
  n->journal = &journal;
  n->tag = tag;
  World::Current().EndDeferredAwake();
  return n;
}

TEST(World, NestedWorldsOwnTheirObjectsAndHandBackTheOneBefore) {
  ASSERT_FALSE(World::HasCurrent());
  Journal journal;
  {
    World outer;
    GameObject* kept = GameObject::Create("kept");
    AddNote(kept, journal, "kept");
    {
      // Constructing a world makes it the current one, so Create and Find work on `inner` until it
      // is destroyed, and "kept" cannot be found from here.
      World inner;
      EXPECT_EQ(&World::Current(), &inner);
      AddNote(GameObject::Create("inner"), journal, "inner");
      EXPECT_EQ(inner.roots().size(), 1u);
      EXPECT_EQ(GameObject::Find("kept"), nullptr);
    }
    EXPECT_EQ(&World::Current(), &outer);
    EXPECT_EQ(GameObject::Find("kept"), kept);
    // Leaving the block destroyed the inner note and nothing of `outer`, whose own OnDestroy line
    // comes only when that world ends.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"kept.Awake", "inner.Awake", "inner.OnDestroy"}));
  }
  EXPECT_FALSE(World::HasCurrent());
  EXPECT_EQ(journal.lines.back(), "kept.OnDestroy");
}

TEST(World, CopiesWithAGameClonerAndLeavesOutTypesWithout) {
  Journal journal;  // outlives the world, whose objects write to it as they go
  World world;
  RegisterCloner<Note>([](const Note& o, Note& c, const CloneMap&) {
    // Original and copy share one journal; the added quote mark in the tag tells their lines
    // apart.
    c.journal = o.journal;
    c.tag = o.tag + "'";
  });
  GameObject* original = GameObject::Create("original");
  AddNote(original, journal, "a");
  // No cloner is registered for the plain Component, so the copy ends up with one component, the
  // Note, though two were added here.
  original->AddComponent<Component>();
  GameObject::Create("child", original->transform());

  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->components().size(), 1u);
  ASSERT_NE(copy->GetComponent<Note>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Note>()->tag, "a'");
  EXPECT_EQ(copy->transform()->childCount(), 1);
  // The copy wakes once its fields are set.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a'.Awake"}));
}

}  // namespace
}  // namespace platform
