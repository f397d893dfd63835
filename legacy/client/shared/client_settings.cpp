/*
 * Holds the template ids and the busy flag the dialogs share, and routes settings through the
 * application object if one exists, otherwise straight to the ini file.
 */
#include "legacy/client/shared/client_settings.h"

#include "platform/base/profile.h"
#include "platform/ui/dialog/application.h"

// These starting values equal the set for size "1".
long g_nDocListTemplate = 1000;
long g_nTelebookTemplate = 2000;
int bRPCSemaphore = 0;

namespace {

struct TemplateSet {
  const char* size;
  long doc_list;
  long telebook;
};
constexpr TemplateSet kTemplateSets[] = {{"1", 1000, 2000}, {"2", 1050, 1999}};

}  // namespace

bool SetTemplatesForDialogSize(const std::string& size) {
  for (const TemplateSet& set : kTemplateSets) {
    if (size != set.size) continue;
    g_nDocListTemplate = set.doc_list;
    g_nTelebookTemplate = set.telebook;
    return true;
  }
  return false;
}

std::string ReadClientSetting(const char* section, const char* key) {
  if (zt::ui::CWinApp* app = zt::ui::AfxGetApp()) return app->GetProfileString(section, key, "");
  char value[256] = {};
  GetPrivateProfileString(section, key, "", value, sizeof value, kZentraIni);
  return value;
}

bool WriteClientSetting(const char* section, const char* key, const std::string& value) {
  if (zt::ui::CWinApp* app = zt::ui::AfxGetApp()) return app->WriteProfileString(section, key, value.c_str()) != FALSE;
  // A line break inside a value would split its entry in the ini file. The bytes are read as
  // unsigned so that those from 0x80 up do not count as negative and fail the test.
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7F) return false;
  return WritePrivateProfileString(section, key, value.c_str(), kZentraIni) != FALSE;
}
