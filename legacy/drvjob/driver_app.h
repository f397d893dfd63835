// The driver job library's application object: one static object of the
// library. Its start (on the first call of an export, with the window
// system started first when the printing process has none) sets the
// session language from "Language32", loads the language's resource
// library from beside this library, registers the library with the
// tree-list control and makes the list font. While an export runs, the
// resources are the library's (or its language library's), whatever the
// host's are.
#ifndef ZT_LEGACY_DRVJOB_DRIVER_APP_H
#define ZT_LEGACY_DRVJOB_DRIVER_APP_H

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/fonts.h"

namespace ztdrv {

using ::BOOL;
using zt::ui::HINSTANCE;

inline constexpr unsigned kCannotLoadResourceLibrary = 1470;
inline constexpr unsigned kReleaseText = 538;

class CFaxApp : public zt::ui::CWinApp {
 public:
  CFaxApp();
  ~CFaxApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  void InitListFont();

  char* m_pszLanguage = nullptr;
  char* m_pszHelpFile = nullptr;
  HINSTANCE m_hResourceDll = nullptr;
  zt::ui::LOGFONT m_listLogFont{};
  zt::ui::HFONT m_listFont = nullptr;
  bool m_bStarted = false;
};

CFaxApp& TheDriverApp();

// What every export does first: the window system and the application
// object started once, then the library's resources current until the
// scope ends.
class DriverScope {
 public:
  DriverScope();
  ~DriverScope();
  DriverScope(const DriverScope&) = delete;
  DriverScope& operator=(const DriverScope&) = delete;

 private:
  HINSTANCE previous_;
};

}  // namespace ztdrv

#endif
