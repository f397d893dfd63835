#include "admin/model/pattern/parent_forwarding.h"

#include <gtest/gtest.h>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

namespace zt::admin {
namespace {

int g_live = 0;

// A collection that its parent caches, and the parent.
class Child final : public ParentForwarding<zt::com::ComObject<Child, IUnknown>> {
 public:
  Child() { ++g_live; }
  ~Child() override { --g_live; }
  void Attach(IUnknown* parent) { HoldParent(parent); }
};

class Parent final : public zt::com::ComObject<Parent, IUnknown> {
 public:
  Parent() { ++g_live; }
  ~Parent() override {
    if (child_) child_->Release();
    --g_live;
  }
  // The cached child with a reference for the caller.
  IUnknown* GetChild() {
    if (!child_) {
      child_ = Child::New();  // the cache's reference
      child_->Attach(this);
    }
    child_->AddRef();
    return child_;
  }

 private:
  Child* child_ = nullptr;
};

TEST(ParentForwarding, AClientOfTheChildKeepsTheParentAndReleasingBothFreesBoth) {
  Parent* parent = Parent::New();
  IUnknown* child = parent->GetChild();
  EXPECT_EQ(g_live, 2);
  parent->Release();  // the client keeps only the child
  EXPECT_EQ(g_live, 2) << "the child's client keeps the parent";
  IUnknown* again = nullptr;
  ASSERT_EQ(child->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
  again->Release();
  child->Release();
  EXPECT_EQ(g_live, 0);
}

TEST(ParentForwarding, TheParentsCacheAloneKeepsNothingAlive) {
  Parent* parent = Parent::New();
  parent->GetChild()->Release();
  parent->GetChild()->Release();
  EXPECT_EQ(g_live, 2);
  parent->Release();
  EXPECT_EQ(g_live, 0);
}

}  // namespace
}  // namespace zt::admin
