// The list's loader control: made with the window's list and told which
// list view to watch, so that scrolling to the end of the loaded rows asks
// the window for the next batch.
#include <cstdint>

#include "admin/gui/mainwnd/frm_main.h"
#include "platform/com/activation.h"
#include "platform/com/persist.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

// The runtime's error for an object that cannot be created.
constexpr long kCannotCreateObject = 429;
// Rows asked for at a time, as the control is kept on the window.
constexpr LONG kItemsLoadCount = 50;

zt::com::ComPtr<IDynamicLoad> NewLoaderControl() {
  CLSID clsid{};
  zt::com::ComPtr<IDynamicLoad> loader;
  HRESULT hr = CLSIDFromProgID(u"ZTDynamicLoad.DynamicLoad", &clsid);
  if (SUCCEEDED(hr))
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDynamicLoad,
                          reinterpret_cast<void**>(loader.Put()));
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

void frmMain::ListViewInit() {
  if (!dlvListView) dlvListView = NewLoaderControl();
  // Handles travel through the control's interface as 32-bit values.
  const auto handle = static_cast<LONG>(reinterpret_cast<std::uintptr_t>(lvListView->hWnd()));
  zt::ui::CheckHresult(dlvListView->put_ListViewHandle(handle));
  // Rows show the pictures of the tree's node kinds.
  lvListView->Icons = imlTreeIcons;
  lvListView->SmallIcons = imlTreeIcons;
}

}  // namespace zt::admin::gui
