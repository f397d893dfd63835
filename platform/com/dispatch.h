// Table-driven dual interfaces. Each interface is written once, as a list of
// its members in slot order:
//
//   #define IFOO_MEMBERS(X)   (one X(...) per line, each line ending in a backslash)
//     X(propget, 1, Name, 0, "The name", (BSTR* pVal))
//     X(propput, 1, Name, 0, "The name", (BSTR newVal))
//     X(method, 2, Refresh, kMemberHidden, nullptr, ())
//     X(propget, DISPID_NEWENUM, _NewEnum, kMemberRestricted, nullptr, (IUnknown** ppEnum))
//   ZT_COM_DUAL_INTERFACE(IFoo, IDispatch, IFOO_MEMBERS)
//   ZT_COM_INTERFACE_INFO(IFoo, IID_IFoo, IDispatch, "help text", IFOO_MEMBERS)
//
// The first line declares the abstract class (get_Name, put_Name, Refresh,
// get__NewEnum after the seven slots of IUnknown and IDispatch); the second
// builds the member table that IDispatch, registration and the type
// library's description read. A class implements the interface by deriving
// from DispatchImpl<IFoo> and overriding the members.
//
// Invoke maps arguments by position (DISPPARAMS holds them last first),
// converts each to the declared type with VariantChangeType, and hands the
// trailing out-parameter of a property get or method back as the result.
#ifndef ZT_PLATFORM_COM_DISPATCH_H
#define ZT_PLATFORM_COM_DISPATCH_H
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/interface_traits.h"
#include "platform/com/interfaces.h"

namespace zt::com {

enum class MemberKind : WORD {
  method = DISPATCH_METHOD,
  propget = DISPATCH_PROPERTYGET,
  propput = DISPATCH_PROPERTYPUT,
  propputref = DISPATCH_PROPERTYPUTREF,
};

// Member flags as the type library marks them.
inline constexpr unsigned kMemberRestricted = 0x1;
inline constexpr unsigned kMemberHidden = 0x40;

// Calls one member: converts the arguments, calls, delivers the result.
// *called tells whether the member ran (false: an argument was refused).
using DispatchThunk = HRESULT (*)(IDispatch* self, DISPPARAMS* params, VARIANT* result,
                                  UINT* argErr, bool* called);

struct DispatchMember {
  const char* name;
  DISPID id;
  MemberKind kind;
  unsigned flags;
  const char* help;  // null: none
  DispatchThunk call;
};

struct InterfaceInfo {
  const char* name;
  const IID* iid;
  const char* help;
  const DispatchMember* members;
  size_t count;
};

struct EnumValue {
  const char* name;
  LONG value;
  const char* help;
};

struct EnumInfo {
  const char* name;
  const char* help;
  const EnumValue* values;
  size_t count;
};

// IDispatch over a member table. GetIDsOfNames matches member names without
// regard to case (parameter names are not known: DISP_E_UNKNOWNNAME).
// Invoke picks the row of the DISPID whose kind fits wFlags; when the member
// fails and pExcepInfo is given, the thread's error information fills it and
// the result is DISP_E_EXCEPTION, as automation clients expect.
HRESULT DispatchGetIDsOfNames(const InterfaceInfo& info, REFIID riid, LPOLESTR* names,
                              UINT count, DISPID* ids);
HRESULT DispatchInvoke(const InterfaceInfo& info, IDispatch* self, DISPID id, REFIID riid,
                       WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                       UINT* argErr);
// The row for id and kind, or null.
const DispatchMember* FindMember(const InterfaceInfo& info, DISPID id, MemberKind kind);

namespace detail {

template <class T>
struct IsInterfacePointer : std::false_type {};
template <class I>
  requires ComInterface<I>
struct IsInterfacePointer<I*> : std::true_type {};

// A parameter type that carries a value out: a pointer to anything but a
// character (a BSTR) or an interface (an interface argument).
template <class T>
constexpr bool IsOutParam() {
  if constexpr (!std::is_pointer_v<T>) {
    return false;
  } else {
    using P = std::remove_cv_t<std::remove_pointer_t<T>>;
    return !std::is_same_v<P, OLECHAR> && !ComInterface<P>;
  }
}

template <class T>
constexpr VARTYPE VtOf() {
  if constexpr (std::is_same_v<T, VARIANT>) return VT_VARIANT;
  else if constexpr (std::is_same_v<T, BSTR> || std::is_same_v<T, const OLECHAR*>) return VT_BSTR;
  else if constexpr (IsInterfacePointer<T>::value)
    return std::is_base_of_v<IDispatch, std::remove_pointer_t<T>> ? VT_DISPATCH : VT_UNKNOWN;
  else if constexpr (std::is_same_v<T, double>) return VT_R8;
  else if constexpr (std::is_same_v<T, float>) return VT_R4;
  else if constexpr (std::is_same_v<T, std::int8_t> || std::is_same_v<T, char>) return VT_I1;
  else if constexpr (std::is_same_v<T, std::uint8_t>) return VT_UI1;
  else if constexpr (std::is_same_v<T, std::int16_t>) return VT_I2;
  else if constexpr (std::is_same_v<T, std::uint16_t>) return VT_UI2;
  else if constexpr (std::is_same_v<T, std::int32_t>) return VT_I4;
  else if constexpr (std::is_same_v<T, std::uint32_t>) return VT_UI4;
  else if constexpr (std::is_same_v<T, std::int64_t>) return VT_I8;
  else if constexpr (std::is_same_v<T, std::uint64_t>) return VT_UI8;
  else static_assert(sizeof(T) == 0, "parameter type not carried by automation");
}

// Reads the scalar of type vt from a variant of that type.
template <class T>
T ScalarOf(const VARIANT& v) {
  if constexpr (std::is_same_v<T, double>) return v.dblVal;
  else if constexpr (std::is_same_v<T, float>) return v.fltVal;
  else if constexpr (sizeof(T) == 1) return static_cast<T>(v.bVal);
  else if constexpr (sizeof(T) == 2) return static_cast<T>(v.uiVal);
  else if constexpr (sizeof(T) == 4) return static_cast<T>(v.ulVal);
  else return static_cast<T>(v.ullVal);
}

template <class T>
void StoreScalar(VARIANT* v, T value) {
  if constexpr (std::is_same_v<T, double>) v->dblVal = value;
  else if constexpr (std::is_same_v<T, float>) v->fltVal = value;
  else if constexpr (sizeof(T) == 1) v->bVal = static_cast<BYTE>(value);
  else if constexpr (sizeof(T) == 2) v->uiVal = static_cast<USHORT>(value);
  else if constexpr (sizeof(T) == 4) v->ulVal = static_cast<ULONG>(value);
  else v->ullVal = static_cast<ULONGLONG>(value);
}

// An input argument of type T, converted and held for the call.
template <class T>
class InSlot {
 public:
  InSlot() { VariantInit(&held_); }
  ~InSlot() {
    VariantClear(&held_);
    if constexpr (IsInterfacePointer<T>::value)
      if (iface_) iface_->Release();
  }
  InSlot(const InSlot&) = delete;
  InSlot& operator=(const InSlot&) = delete;

  HRESULT Load(VARIANT* arg) {
    if constexpr (std::is_same_v<T, VARIANT>) {
      return VariantCopyInd(&held_, arg);
    } else if constexpr (IsInterfacePointer<T>::value) {
      VARTYPE base = arg->vt & ~VT_BYREF;
      if (base == VT_EMPTY || base == VT_NULL) return S_OK;  // a null interface
      HRESULT hr = VariantChangeType(&held_, arg, 0, VT_UNKNOWN);
      if (FAILED(hr)) return hr;
      if (!held_.punkVal) return S_OK;
      using I = std::remove_pointer_t<T>;
      void* p = nullptr;
      if (FAILED(held_.punkVal->QueryInterface(IidOf<I>(), &p))) return DISP_E_TYPEMISMATCH;
      iface_ = static_cast<I*>(p);
      return S_OK;
    } else {
      return VariantChangeType(&held_, arg, 0, VtOf<T>());
    }
  }

  T Value() {
    if constexpr (std::is_same_v<T, VARIANT>) return held_;
    else if constexpr (IsInterfacePointer<T>::value) return iface_;
    else if constexpr (VtOf<T>() == VT_BSTR) return held_.bstrVal;
    else return ScalarOf<T>(held_);
  }

 private:
  VARIANT held_;
  std::conditional_t<IsInterfacePointer<T>::value, T, std::nullptr_t> iface_ = nullptr;
};

// An out-parameter T* (T the value type): the trailing one of a property get
// or method becomes the result; any other must come as a reference
// (VT_BYREF) of T's type and is passed through as an in-out parameter
// (interfaces through a temporary, as their pointer types differ).
template <class T>
class OutSlot {
 public:
  OutSlot() {
    if constexpr (std::is_same_v<T, VARIANT>) VariantInit(&value_);
  }
  ~OutSlot() {
    if (!delivered_ && (!byref_ || IsInterfacePointer<T>::value)) Free();
  }
  OutSlot(const OutSlot&) = delete;
  OutSlot& operator=(const OutSlot&) = delete;

  HRESULT LoadByRef(VARIANT* arg) {
    if (arg->vt != (VT_BYREF | VtOf<T>()) || !arg->byref) return DISP_E_TYPEMISMATCH;
    byref_ = arg;
    if constexpr (IsInterfacePointer<T>::value) value_ = nullptr;
    return S_OK;
  }

  T* Value() {
    if constexpr (!IsInterfacePointer<T>::value)
      if (byref_) return static_cast<T*>(byref_->byref);
    return &value_;
  }

  // Moves the value into *result (released when result is null).
  void Deliver(VARIANT* result) {
    if (!result) return;
    VariantInit(result);
    if constexpr (std::is_same_v<T, VARIANT>) {
      *result = value_;
    } else if constexpr (IsInterfacePointer<T>::value) {
      result->vt = VtOf<T>();
      if constexpr (VtOf<T>() == VT_DISPATCH)
        result->pdispVal = static_cast<IDispatch*>(value_);
      else
        result->punkVal = static_cast<IUnknown*>(value_);
    } else if constexpr (VtOf<T>() == VT_BSTR) {
      result->vt = VT_BSTR;
      result->bstrVal = value_;
    } else {
      result->vt = VtOf<T>();
      StoreScalar(result, value_);
    }
    delivered_ = true;
  }

  // Stores an interface the member returned through the caller's reference.
  void WriteBack() {
    if constexpr (IsInterfacePointer<T>::value) {
      if (!byref_) return;
      IUnknown** target = reinterpret_cast<IUnknown**>(byref_->byref);
      if (*target) (*target)->Release();
      if constexpr (VtOf<T>() == VT_DISPATCH)
        *byref_->ppdispVal = static_cast<IDispatch*>(value_);
      else
        *byref_->ppunkVal = static_cast<IUnknown*>(value_);
      delivered_ = true;
    }
  }

 private:
  void Free() {
    if constexpr (std::is_same_v<T, VARIANT>) VariantClear(&value_);
    else if constexpr (IsInterfacePointer<T>::value) {
      if (value_) value_->Release();
    } else if constexpr (VtOf<T>() == VT_BSTR) SysFreeString(value_);
  }

  T value_{};
  VARIANT* byref_ = nullptr;
  bool delivered_ = false;
};

template <class A>
using SlotFor = std::conditional_t<IsOutParam<A>(), OutSlot<std::remove_pointer_t<A>>,
                                   InSlot<std::remove_cv_t<A>>>;

template <class... A>
struct LastIsOut {
  static constexpr bool value = false;
};
template <class A0, class... A>
struct LastIsOut<A0, A...> {
  static constexpr bool value = IsOutParam<std::tuple_element_t<sizeof...(A), std::tuple<A0, A...>>>();
};

}  // namespace detail

template <MemberKind K, auto M>
struct DispatchCall;

template <MemberKind K, class I, class... A, HRESULT (I::*M)(A...)>
struct DispatchCall<K, M> {
  static constexpr size_t kParams = sizeof...(A);
  static constexpr bool kRetval =
      (K == MemberKind::propget || K == MemberKind::method) && detail::LastIsOut<A...>::value;
  // Arguments the caller passes in DISPPARAMS.
  static constexpr UINT kArgs = static_cast<UINT>(kParams - (kRetval ? 1 : 0));

  static HRESULT Call(IDispatch* self, DISPPARAMS* params, VARIANT* result, UINT* argErr,
                      bool* called) {
    *called = false;
    if (params->cArgs != kArgs) return DISP_E_BADPARAMCOUNT;
    return CallWith(static_cast<I*>(self), params, result, argErr, called,
                    std::index_sequence_for<A...>{});
  }

 private:
  template <size_t N, class Slot>
  static HRESULT Load(Slot& slot, DISPPARAMS* params, UINT* argErr) {
    if constexpr (kRetval && N == kParams - 1) {
      return S_OK;  // the result
    } else {
      UINT position = params->cArgs - 1 - static_cast<UINT>(N);
      VARIANT* arg = &params->rgvarg[position];
      HRESULT hr;
      if constexpr (detail::IsOutParam<std::tuple_element_t<N, std::tuple<A...>>>())
        hr = slot.LoadByRef(arg);
      else
        hr = slot.Load(arg);
      if (FAILED(hr) && argErr) *argErr = position;
      return hr;
    }
  }

  template <size_t N, class Slot>
  static void Finish(Slot& slot, VARIANT* result) {
    if constexpr (detail::IsOutParam<std::tuple_element_t<N, std::tuple<A...>>>()) {
      if constexpr (kRetval && N == kParams - 1)
        slot.Deliver(result);
      else
        slot.WriteBack();
    }
  }

  template <size_t... N>
  // Members without parameters leave params, result and argErr unread.
  static HRESULT CallWith(I* self, [[maybe_unused]] DISPPARAMS* params,
                          [[maybe_unused]] VARIANT* result, [[maybe_unused]] UINT* argErr,
                          bool* called, std::index_sequence<N...>) {
    std::tuple<detail::SlotFor<A>...> slots;
    HRESULT hr = S_OK;
    ((hr = SUCCEEDED(hr) ? Load<N>(std::get<N>(slots), params, argErr) : hr), ...);
    if (FAILED(hr)) return hr;
    *called = true;
    hr = (self->*M)(std::get<N>(slots).Value()...);
    if (SUCCEEDED(hr)) (Finish<N>(std::get<N>(slots), result), ...);
    return hr;
  }
};

// IDispatch of interface I from its member table.
template <class I>
class DispatchImpl : public I {
 public:
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (!ppTInfo) return E_POINTER;
    *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                        DISPID* ids) override {
    return DispatchGetIDsOfNames(InterfaceTraits<I>::Info(), riid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    return DispatchInvoke(InterfaceTraits<I>::Info(), this, id, riid, flags, params, result,
                          excepInfo, argErr);
  }

 protected:
  ~DispatchImpl() = default;
};

}  // namespace zt::com

template <class I>
struct zt::com::InterfaceTraits<zt::com::DispatchImpl<I>> {
  static constexpr const IID& kIid = InterfaceTraits<I>::kIid;
  using Base = typename InterfaceTraits<I>::Base;
};

#define ZT_COM_METHOD_NAME(kind, name) ZT_COM_METHOD_NAME_##kind(name)
#define ZT_COM_METHOD_NAME_method(name) name
#define ZT_COM_METHOD_NAME_propget(name) get_##name
#define ZT_COM_METHOD_NAME_propput(name) put_##name
#define ZT_COM_METHOD_NAME_propputref(name) putref_##name

#define ZT_COM_DECLARE_MEMBER(kind, id, name, flags, help, params) \
  virtual HRESULT ZT_COM_METHOD_NAME(kind, name) params = 0;

// Declares the abstract interface class Iface from its member list.
#define ZT_COM_DUAL_INTERFACE(Iface, BaseIface, MEMBERS) \
  struct Iface : BaseIface {                            \
    MEMBERS(ZT_COM_DECLARE_MEMBER)                      \
   protected:                                           \
    ~Iface() = default;                                 \
  };

#define ZT_COM_DISPATCH_ROW(kind, id, name, flags, help, params)                        \
  ::zt::com::DispatchMember{                                                           \
      #name, id, ::zt::com::MemberKind::kind, flags, help,                             \
      &::zt::com::DispatchCall<::zt::com::MemberKind::kind,                            \
                               &ZtDispatchInterface::ZT_COM_METHOD_NAME(kind, name)>::Call},

// The interface's traits with its member table (at global scope).
#define ZT_COM_INTERFACE_INFO(Iface, IidConstant, BaseIface, helpText, MEMBERS)         \
  template <>                                                                          \
  struct zt::com::InterfaceTraits<Iface> {                                             \
    static constexpr const IID& kIid = IidConstant;                                    \
    using Base = BaseIface;                                                            \
    static const ::zt::com::InterfaceInfo& Info() {                                    \
      using ZtDispatchInterface = Iface;                                               \
      static constexpr ::zt::com::DispatchMember kMembers[] = {MEMBERS(ZT_COM_DISPATCH_ROW)}; \
      static constexpr ::zt::com::InterfaceInfo kInfo{#Iface, &IidConstant, helpText,  \
                                                      kMembers,                         \
                                                      sizeof kMembers / sizeof kMembers[0]}; \
      return kInfo;                                                                    \
    }                                                                                  \
  };

// An enumeration of the type library: VALUES(X) lists X(name, value, help).
#define ZT_COM_ENUM_VALUE(name, value, help) name = value,
#define ZT_COM_ENUM_ROW(name, value, help) ::zt::com::EnumValue{#name, value, help},
#define ZT_COM_ENUM(Name, helpText, VALUES)                                          \
  enum Name : LONG { VALUES(ZT_COM_ENUM_VALUE) };                                   \
  inline constexpr ::zt::com::EnumValue k##Name##Values[] = {VALUES(ZT_COM_ENUM_ROW)}; \
  inline constexpr ::zt::com::EnumInfo k##Name##Info{                               \
      #Name, helpText, k##Name##Values, sizeof k##Name##Values / sizeof k##Name##Values[0]};

#pragma GCC visibility pop
#endif
