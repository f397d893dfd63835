// The persistence interfaces by which a container saves and loads an
// object's state: into a stream (IPersistStreamInit), into a storage of
// named streams (IPersistStorage) or as named values (IPersistPropertyBag
// over the container's IPropertyBag), in the slot order of their Windows
// declarations.
#ifndef ZT_PLATFORM_COM_PERSIST_H
#define ZT_PLATFORM_COM_PERSIST_H
#pragma GCC visibility push(default)

#include "platform/com/interfaces.h"

// The stream and the storage are declared with the structured storage they
// belong to.
struct IStream;
struct IStorage;

inline constexpr IID IID_IPersist = {0x0000010C, 0x0000, 0x0000,
                                     {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistStreamInit = {0x7FD52380, 0x4E07, 0x101B,
                                               {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
inline constexpr IID IID_IPersistStorage = {0x0000010A, 0x0000, 0x0000,
                                            {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPropertyBag = {0x55272A00, 0x42CB, 0x11CE,
                                         {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr IID IID_IPersistPropertyBag = {0x37D84F60, 0x42CB, 0x11CE,
                                                {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr IID IID_IErrorLog = {0x3127CA40, 0x446E, 0x11CE,
                                      {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* pClassID) = 0;

 protected:
  ~IPersist() = default;
};

struct IPersistStreamInit : IPersist {
  // S_OK when the state changed since it was last saved, else S_FALSE.
  virtual HRESULT IsDirty() = 0;
  // Reads the state from the stream's current position; the object keeps
  // its old state when the stream is refused.
  virtual HRESULT Load(IStream* pStm) = 0;
  // Writes the state at the stream's position; fClearDirty: it counts as saved.
  virtual HRESULT Save(IStream* pStm, BOOL fClearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) = 0;
  // The state of a new object.
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};

struct IPersistStorage : IPersist {
  virtual HRESULT IsDirty() = 0;
  // The state of a new object, to be kept in pStg.
  virtual HRESULT InitNew(IStorage* pStg) = 0;
  virtual HRESULT Load(IStorage* pStg) = 0;
  // fSameAsLoad: pStg is the storage the state came from.
  virtual HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) = 0;
  virtual HRESULT SaveCompleted(IStorage* pStgNew) = 0;
  virtual HRESULT HandsOffStorage() = 0;

 protected:
  ~IPersistStorage() = default;
};

struct IErrorLog : IUnknown {
  virtual HRESULT AddError(LPCOLESTR pszPropName, EXCEPINFO* pExcepInfo) = 0;

 protected:
  ~IErrorLog() = default;
};

// The container's named values. Read converts to pVar's type when it is not
// VT_EMPTY; E_INVALIDARG when the bag holds no value of that name.
struct IPropertyBag : IUnknown {
  virtual HRESULT Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) = 0;
  virtual HRESULT Write(LPCOLESTR pszPropName, VARIANT* pVar) = 0;

 protected:
  ~IPropertyBag() = default;
};

struct IPersistPropertyBag : IPersist {
  virtual HRESULT InitNew() = 0;
  virtual HRESULT Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) = 0;
  virtual HRESULT Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) = 0;

 protected:
  ~IPersistPropertyBag() = default;
};

ZT_COM_INTERFACE_TRAITS(IPersist, IID_IPersist, IUnknown)
ZT_COM_INTERFACE_TRAITS(IPersistStreamInit, IID_IPersistStreamInit, IPersist)
ZT_COM_INTERFACE_TRAITS(IPersistStorage, IID_IPersistStorage, IPersist)
ZT_COM_INTERFACE_TRAITS(IErrorLog, IID_IErrorLog, IUnknown)
ZT_COM_INTERFACE_TRAITS(IPropertyBag, IID_IPropertyBag, IUnknown)
ZT_COM_INTERFACE_TRAITS(IPersistPropertyBag, IID_IPersistPropertyBag, IPersist)

#pragma GCC visibility pop
#endif
