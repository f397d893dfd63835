/*
 * Creates the loader control for a form and ties it to a list view. BindLoaderControl makes the
 * control on first use and passes it the list's window handle on each call; LoaderFill later tells
 * the same control where the rows end.
 */
#include "admin/gui/shell/loader_control.h"

#include <cstdint>

#include "admin/gui/shell/errors.h"
#include "platform/com/activation.h"
#include "platform/com/persist.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

// The runtime's error for an object that cannot be created.
constexpr long kCannotCreateObject = 429;

zt::com::ComPtr<IDynamicLoad> NewLoaderControl() {
  CLSID clsid{};
  zt::com::ComPtr<IDynamicLoad> loader;
  HRESULT hr = CLSIDFromProgID(u"ZTDynamicLoad.DynamicLoad", &clsid);
  if (SUCCEEDED(hr))
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDynamicLoad,
                          reinterpret_cast<void**>(loader.Put()));
  // One test covers an unknown program identifier, a failed creation and a success that delivered
  // no object.
  if (FAILED(hr) || !loader)
    zt::ui::Err().Raise(kCannotCreateObject, zt::ui::App().Title,
                        "The object ZTDynamicLoad.DynamicLoad cannot be created");
  zt::com::ComPtr<IPersistStreamInit> persist;
  if (SUCCEEDED(loader->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(persist.Put()))))
    zt::ui::CheckHresult(persist->InitNew());
  zt::ui::CheckHresult(loader->put_ItemsLoadCount(kItemsLoadCount));
  return loader;
}

}  // namespace

void BindLoaderControl(zt::com::ComPtr<IDynamicLoad>& loader, zt::ui::ListView& list) {
  // The caller's pointer is filled after creation has fully succeeded; an error leaves it empty,
  // and the next call starts again.
  if (!loader) loader = NewLoaderControl();
  // Handles travel through the control's interface as 32-bit values.
  const auto handle = static_cast<LONG>(reinterpret_cast<std::uintptr_t>(list.hWnd()));
  zt::ui::CheckHresult(loader->put_ListViewHandle(handle));
}

void LoaderFill::SetEnd(LONG end_items) {
  Step([&] { zt::ui::CheckHresult(loader_.put_EndItems(end_items)); });
}

}  // namespace zt::admin::gui
