// NumberMapping: one dialling rule as a snapshot, which reaches the list
// only through the collection's Add. NumberMappings: the installation's list,
// cached by the root, loaded whole when it is handed over (and again by
// another Create) and written whole by Save. NumberMappingsView walks it by
// index.
#ifndef ZT_ADMIN_MODEL_MAPPINGS_NUMBER_MAPPINGS_H
#define ZT_ADMIN_MODEL_MAPPINGS_NUMBER_MAPPINGS_H

#include <string>

#include "admin/model/interfaces/number_mapping_interfaces.h"
#include "admin/model/mappings/mapping_list.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/index_view.h"
#include "admin/model/pattern/item_base.h"
#include "common/rpc/rpc_client.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// E_INVALIDARG with the reason the rule cannot be stored; S_OK for kNone.
HRESULT RefuseRule(const CoClassInfo& cls, RuleFault fault);

class NumberMapping final : public ItemBase<NumberMapping, INumberMapping> {
 public:
  static constexpr CoClassId kClassId = CoClassId::NumberMapping;

  // Refuses a match that holds "=" or a rule that does not fit a value: the
  // stored text would read back as another rule.
  HRESULT Create(BSTR Match, BSTR Subst, IAdministrator* pAdm) override;
  HRESULT get_Match(BSTR* pVal) override;
  HRESULT get_Replace(BSTR* pVal) override;
  HRESULT put_Replace(BSTR newVal) override;
  HRESULT get_IsNew(LONG* pVal) override;
  HRESULT SetNew(LONG bNew) override;

 private:
  std::string match_;
  std::string replace_;
};

class NumberMappings final : public CollectionBase<NumberMappings, INumberMappings> {
 public:
  static constexpr CoClassId kClassId = CoClassId::NumberMappings;

  HRESULT get__NewEnum(IUnknown** pVal) override;
  HRESULT Create(IAdministrator* pAdm) override;
  HRESULT get__Count(LONG* pVal) override;
  HRESULT get__Item(LONG Index, INumberMapping** pVal) override;
  HRESULT Add(INumberMapping* Mapping) override;
  HRESULT Remove(INumberMapping* Mapping) override;
  HRESULT get_Item(BSTR Key, INumberMapping** pVal) override;
  HRESULT get_CreateView(INumberMappingsView** pVal) override;
  HRESULT Save() override;

 private:
  // Reads the numbers up to the first empty one; the list is replaced only
  // when all were read.
  HRESULT Load(RpcClient* master);
  HRESULT NewMapping(BSTR match, const NumberRule* rule, INumberMapping** out);
  // Add and Remove: the check, then step(mapping, its rule).
  template <class Step>
  HRESULT WithRule(INumberMapping* mapping, const char* what, Step step);

  MappingList list_;
  // False until a load succeeds: Save is refused, as it would replace the
  // master's list with one it never held. A later load that fails keeps the
  // list (and this flag) as they were.
  bool loaded_ = false;
};

class NumberMappingsView final
    : public IndexView<NumberMappingsView, INumberMappingsView, INumberMapping, INumberMappings> {
  friend IndexView;

 public:
  static constexpr CoClassId kClassId = CoClassId::NumberMappingsView;

 private:
  HRESULT EntryCount(uint32_t* count);
  HRESULT EntryAt(uint32_t entry, INumberMapping** item);
  // A GetNext past a list that shrank leaves the cursor on its last entry.
  HRESULT Recount(CursorMove move);
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
