// Which splash the printer mailer shows: the product's own when the
// installed connector's uninstall entry names the product (or there is
// none), else the plain one.
#ifndef ZT_PRINT_MAILER_SPLASH_CHOICE_H
#define ZT_PRINT_MAILER_SPLASH_CHOICE_H

inline constexpr int kProductSplash = 101;
inline constexpr int kPlainSplash = 108;
// The uninstall entry the connector's setup registers.
inline constexpr char kConnectorUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ztmapi32";

int ChooseSplash();

#endif
