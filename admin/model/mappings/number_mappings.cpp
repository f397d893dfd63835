/*
 * Holds a list of number rules in memory between the master's numbered configuration values and
 * COM clients. Create gets the RPC client through the root and loads the list; Add and Remove
 * change only the memory, and Save writes the whole list back. Clients get mapping objects built
 * from a rule at each lookup, so a changed mapping counts only once it is passed to Add. Views
 * walk the list by index through get__Count and get__Item.
 */
#include "admin/model/mappings/number_mappings.h"

#include <new>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/support/config_values.h"
#include "common/trace/trace.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

// A mapping's Match and Replace in the code page.
HRESULT ReadRule(INumberMapping* mapping, NumberRule* rule) {
  // Both start as null so that the frees below do nothing for a string that was never fetched.
  BSTR match = nullptr, replace = nullptr;
  HRESULT hr = mapping->get_Match(&match);
  if (SUCCEEDED(hr)) hr = mapping->get_Replace(&replace);
  if (SUCCEEDED(hr)) {
    rule->match = zt::com::BstrToAnsi(match);
    rule->replace = zt::com::BstrToAnsi(replace);
  }
  SysFreeString(match);
  SysFreeString(replace);
  return hr;
}

}  // namespace

HRESULT NumberMappings::Create(IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.HoldUncounted(pAdm);  // the root caches this collection
  RpcClient* master;
  // Without a client the flag is cleared and Save refuses until a load succeeds; when a read
  // inside Load fails, the flag keeps its value.
  if (FAILED(hr = MasterClient(Class(), pAdm, &master))) {
    loaded_ = false;
    return hr;
  }
  return hr = Load(master);
}

// The list ends at the first empty number; it replaces the one in memory
// only when every read succeeded, so a failed load leaves it as it was.
HRESULT NumberMappings::Load(RpcClient* master) {
  std::vector<int> repeated;
  try {
    std::vector<std::string> stored;
    for (int n = 1; n <= kMaxMappings; ++n) {
      BSTR value = nullptr;
      HRESULT hr = GetConfig(master, MappingKey(n).c_str(), &value);
      if (FAILED(hr)) return hr;
      stored.push_back(zt::com::BstrToAnsi(value));
      SysFreeString(value);
      // The empty value is stored before the loop ends: with text under 1 and 2 and none under 3,
      // stored holds three strings, the last one empty.
      if (stored.back().empty()) break;
    }
    list_ = MappingList::FromStored(stored, &repeated);
  } catch (const std::bad_alloc&) {
    return FailOutOfMemory();
  }
  for (int n : repeated)
    TracePrintf(__FILE__, __LINE__, TRACE_WARNING,
                "%s repeats an earlier match; the first value counts and Save does not write this one\n",
                MappingKey(n).c_str());
  loaded_ = true;
  return S_OK;
}

HRESULT NumberMappings::get__Count(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get__Count", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = 0;
  if (FAILED(hr = Check())) return hr;
  *pVal = static_cast<LONG>(list_.rules().size());
  return hr;
}

// A new mapping of the rule (found, IsNew FALSE) or of the key alone (IsNew TRUE).
HRESULT NumberMappings::NewMapping(BSTR match, const NumberRule* rule, INumberMapping** out) {
  zt::com::ComPtr<INumberMapping> mapping;
  HRESULT hr = CreateObject(CoClassOf(CoClassId::NumberMapping), &mapping);
  if (FAILED(hr)) return hr;
  // With a rule the key is a new string owned here; without one it is the caller's match, so only
  // the first case is freed below.
  BSTR key = rule ? zt::com::AnsiToBstr(rule->match) : match;
  BSTR replace = zt::com::AnsiToBstr(rule ? std::string_view(rule->replace) : std::string_view());
  if (!key || !replace) hr = FailOutOfMemory();
  if (SUCCEEDED(hr)) hr = mapping->Create(key, replace, adm_.Get());
  if (SUCCEEDED(hr)) hr = mapping->SetNew(rule ? FALSE : TRUE);
  if (rule) SysFreeString(key);
  SysFreeString(replace);
  if (FAILED(hr)) return hr;
  *out = mapping.Detach();
  return hr;
}

HRESULT NumberMappings::get__Item(LONG Index, INumberMapping** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get__Item", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  // Positions count from 1: with three rules, 1 to 3 are accepted and 3 reads rules()[2]. The test
  // against 1 keeps 0 from becoming index -1.
  if (Index < 1 || static_cast<size_t>(Index) > list_.rules().size()) {
    SetErrorInfo(0, nullptr);  // a bad position has no text of its own
    return hr = E_INVALIDARG;
  }
  return hr = NewMapping(nullptr, &list_.rules()[static_cast<size_t>(Index - 1)], pVal);
}

HRESULT NumberMappings::get_Item(BSTR Key, INumberMapping** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (pVal) *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  // A null Key has length 0 and is refused here as well.
  if (SysStringLen(Key) == 0) return hr = FailLabel(Class(), E_INVALIDARG, "NMKeyShort", "The Key is too short");
  if (!pVal) return hr = E_POINTER;
  // An unknown key is no error: without a rule from Find the caller gets a mapping with that key,
  // an empty replacement and IsNew TRUE, which Add can then take.
  return hr = NewMapping(Key, list_.Find(zt::com::BstrToAnsi(Key)), pVal);
}

template <class Step>
HRESULT NumberMappings::WithRule(INumberMapping* mapping, const char* what, Step step) {
  // The rule is copied out of the mapping before step runs, so the list works on texts and not on
  // the client's object; a failed read leaves the list untouched.
  return WithItem(mapping, what, [&](INumberMapping* m) {
    NumberRule rule;
    HRESULT hr = ReadRule(m, &rule);
    return FAILED(hr) ? hr : step(m, rule);
  });
}

HRESULT NumberMappings::Add(INumberMapping* Mapping) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  return hr = WithRule(Mapping, "Add", [this](INumberMapping* mapping, const NumberRule& rule) {
           // Another implementation of the mapping may hold what ours refuses.
           HRESULT hr = RefuseRule(Class(), CheckRule(rule.match, rule.replace));
           if (FAILED(hr)) return hr;
           try {
             if (!list_.Put(rule))
               return FailLabel(Class(), E_FAIL, "NMMax", "The maximum for the NumberMappings is 99 entries.");
           } catch (const std::bad_alloc&) {
             return FailOutOfMemory();
           }
           return mapping->SetNew(FALSE);
         });
}

HRESULT NumberMappings::Remove(INumberMapping* Mapping) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  return hr = WithRule(Mapping, "Remove", [this](INumberMapping* mapping, const NumberRule& rule) {
           // Only the match decides. A mapping whose match is not in the list gives S_OK and keeps
           // its IsNew.
           return list_.Remove(rule.match) ? mapping->SetNew(TRUE) : S_OK;
         });
}

// The list is written sorted and every number after it deleted. A failed
// Save leaves the list in memory as it was before the call, edits included,
// so that a retry writes them all; only a Save that succeeds keeps the
// sorted order.
HRESULT NumberMappings::Save() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  if (FAILED(hr = Check())) return hr;
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;
  if (!loaded_)
    return hr = Fail(Class(), E_FAIL,
                     "The number mappings could not be read from the server; load them again before saving");
  MappingList sorted;
  std::vector<std::string> stored;
  try {
    sorted = list_;
    sorted.Sort();
    stored = sorted.StoredForm();
  } catch (const std::bad_alloc&) {
    return hr = FailOutOfMemory();
  }
  // The loop indexes stored for every number, so it must hold at least kMaxMappings strings, empty
  // past the last rule: two rules put 1 and 2 and delete from 3 on.
  for (int n = 1; n <= kMaxMappings; ++n) {
    const std::string& value = stored[n - 1];
    const std::string key = MappingKey(n);
    hr = value.empty() ? DeleteConfig(master, key.c_str()) : PutConfig(master, key.c_str(), value.c_str());
    if (FAILED(hr)) return hr;  // what was written stays written
  }
  list_ = std::move(sorted);
  return hr;
}

HRESULT NumberMappings::get_CreateView(INumberMappingsView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::NumberMappingsView,
                      [this](INumberMappingsView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

HRESULT NumberMappings::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&NumberMappings::get_CreateView, pVal);
}

// This collection counts through get__Count, and its get_Item takes a text key, so the base
// class's hooks do not fit here.
HRESULT NumberMappingsView::EntryCount(uint32_t* count) {
  LONG n = 0;
  HRESULT hr = collection_->get__Count(&n);
  if (FAILED(hr)) return hr;
  *count = n > 0 ? static_cast<uint32_t>(n) : 0;
  return hr;
}

HRESULT NumberMappingsView::EntryAt(uint32_t entry, INumberMapping** item) {
  return collection_->get__Item(static_cast<LONG>(entry) + 1, item);
}

HRESULT NumberMappingsView::Recount(CursorMove move) {
  if (move == CursorMove::kPrevious) return S_OK;
  HRESULT hr = EntryCount(&cursor_.count);
  // With the cursor at 5 and the list cut to 3 entries, the cursor becomes 2 before the move; an
  // empty list gives 0, since count - 1 would wrap.
  if (SUCCEEDED(hr) && move == CursorMove::kNext && cursor_.cursor >= cursor_.count)
    cursor_.cursor = cursor_.count ? cursor_.count - 1 : 0;
  return hr;
}

}  // namespace zt::admin
