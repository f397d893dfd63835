#include "admin/gui/routing/route_details.h"

#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr DetailsKeys kRouteKeys{"RouteName", "RouteNotExist", "RouteAlreadyExist", kFilterNoBrackets};

}  // namespace

frmRouteDetails::frmRouteDetails() : DetailsProtocolForm("frmRouteDetails", kRouteKeys) {}

void frmRouteDetails::Design() {
  Caption("Inbound Route Details");
  Move(0, 0, 6300, 3000);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  fraRoute = Add<Frame>("fraRoute", {120, 60, 6015, 735});
  fraRoute->Caption("Route");
  lblRouteName = Add<zt::ui::Label>("lblRouteName", {180, 315, 1320, 285}, fraRoute);
  lblRouteName->Caption("Route Name:");
  edtRouteName = AddKeyField("edtRouteName", {1560, 270, 1560, 315}, *lblRouteName, fraRoute);
  fraGeneralData = Add<Frame>("fraGeneralData", {120, 855, 6015, 1500});
  fraGeneralData->Caption("General Data");
  SetFieldContainer(*fraGeneralData);
  AddFormButtons({120, 2400, 6015, 495});
}

void frmRouteDetails::InitFieldLimits() { edtRouteName->MaxLength(kRouteNameChars); }

bool frmRouteDetails::ClearFields() { return true; }

bool frmRouteDetails::DataRead() {
  edtRouteName->Text(Trim(TextProperty(mRoute.Get(), &IRoute::get_RouteName)));
  return true;
}

bool frmRouteDetails::DataWrite() { return true; }

bool frmRouteDetails::ValidateFields() { return true; }

void frmRouteDetails::CTRLSetFocus() {}

bool frmRouteDetails::FetchObject(const std::string& key) {
  ComPtr<IRoutes> routes = Object<IRoutes>(&Root(), &IAdministrator::get_Routes);
  OwnedBstr name(BstrFromUtf8(key));
  mRoute.Reset();
  CheckHresult(routes->get_Item(name.b, mRoute.Put()));
  return static_cast<bool>(mRoute);
}

bool frmRouteDetails::ObjectIsNew() { return Value<LONG>(mRoute.Get(), &IRoute::get_IsNew) != 0; }

void frmRouteDetails::ReleaseObject() { mRoute.Reset(); }

void frmRouteDetails::AddObject() {
  ComPtr<IRoutes> routes = Object<IRoutes>(&Root(), &IAdministrator::get_Routes);
  CheckHresult(routes->Add(mRoute.Get()));
}

}  // namespace zt::admin::gui
