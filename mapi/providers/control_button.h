// The base of the buttons the providers put into display tables: an
// IMAPIControl whose activation runs one virtual operation, Pressed.
#ifndef ZT_MAPI_PROVIDERS_CONTROL_BUTTON_H
#define ZT_MAPI_PROVIDERS_CONTROL_BUTTON_H

#include <mutex>

#include "platform/mapi/mapi_interfaces.h"

class CButton : public IMAPIControl {
 public:
  CButton();
  CButton(const CButton&) = delete;
  CButton& operator=(const CButton&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  // Reaching 0 deletes the object through its virtual destructor.
  ULONG Release() override;
  HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;
  // Pressed(ulUIParam); the flags are not looked at.
  HRESULT Activate(ULONG ulFlags, ULONG ulUIParam) override;
  // Always MAPI_ENABLED: a button is never shown disabled.
  HRESULT GetState(ULONG ulFlags, ULONG* lpulState) override;

  // What a click does, with the page's window; the base does nothing.
  virtual HRESULT Pressed(ULONG ulUIParam);
  virtual ~CButton();

 private:
  ULONG m_cRef = 0;
  std::mutex m_cs;
};

#endif
