// Reference forwarding, for a collection that its parent item caches
// (Users, Printers, Devices and Processes under Server, Members under
// Group). The parent's cache holds the collection's first reference and the
// collection keeps the parent without a count; every further reference to
// the collection is one on the parent too. A client that holds only the
// collection thus keeps the parent alive, while the two never keep each
// other alive once the client lets go: no cycle.
//
//   class Users final : public ParentForwarding<CollectionBase<Users, IUsers>> {
//     HRESULT Create(IAdministrator* pAdm, IServer* pServer) override {
//       HoldParent(pServer); ...
#ifndef ZT_ADMIN_MODEL_PATTERN_PARENT_FORWARDING_H
#define ZT_ADMIN_MODEL_PATTERN_PARENT_FORWARDING_H

#include "platform/com/unknown.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// Base is the collection's ComObject-based class.
template <class Base>
class ParentForwarding : public Base {
 public:
  ULONG AddRef() override {
    const ULONG count = Base::AddRef();
    if (count >= 2 && parent_) parent_->AddRef();
    return count;
  }
  ULONG Release() override {
    IUnknown* parent = parent_;  // this may be gone once released
    const ULONG count = Base::Release();
    if (count != 0 && parent) parent->Release();
    return count;
  }

 protected:
  // The parent, kept without a count; called once, while only the parent's
  // cache holds the collection.
  void HoldParent(IUnknown* parent) { parent_ = parent; }
  IUnknown* Parent() const { return parent_; }

 private:
  IUnknown* parent_ = nullptr;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
