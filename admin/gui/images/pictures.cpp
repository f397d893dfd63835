#include "admin/gui/images/pictures.h"

#include <algorithm>

#include "platform/ui/forms/image_list.h"

// Registers the compiled-in pictures; calling it also keeps the linker from
// leaving them out of a program.
int qInitResources_zt_admin_pictures();

namespace zt::admin::gui {

const std::vector<std::string>& PictureKeys() {
  static const std::vector<std::string> keys = {
      // The tree's nodes and the list's rows.
      "Administrator", "Groups", "Group", "Routes", "Route", "LCR", "Zone", "Rates", "Rate", "Destinations",
      "Destination", "NumberMappings", "NumberMapping", "Gateways", "Gateway", "GatewayUser", "Servers", "Server",
      "Users", "User", "Printers", "Printer", "Devices", "Device", "Processes", "Process", "Events", "Event",
      "NoDrop",
      // The toolbar's buttons.
      "Back", "New", "Cut", "Copy", "Paste", "Delete", "Properties", "ViewLarge", "ViewSmall", "ViewList",
      "ViewDetails", "Find"};
  return keys;
}

std::string PictureOf(const std::string& key) {
  const auto& keys = PictureKeys();
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) return {};
  static const int registered = qInitResources_zt_admin_pictures();
  (void)registered;
  return ":/zt/admin/images/" + key + ".png";
}

void AddPictures(ui::ImageList& list, const std::vector<std::string>& keys) {
  for (const std::string& key : keys.empty() ? PictureKeys() : keys) {
    const std::string picture = PictureOf(key);
    if (!picture.empty()) list.Add(key, picture);
  }
}

}  // namespace zt::admin::gui
