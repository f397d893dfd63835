// The INF the connector setup writes for its files: which of them go where
// for the mode and the system.
#ifndef ZT_SETUP_ZTSETUPW_CONNECTOR_INF_H
#define ZT_SETUP_ZTSETUPW_CONNECTOR_INF_H

#include <string>

namespace zt::setup {

enum class SystemKind { kWindows95, kNT4, kNT5 };

struct InfChoice {
  SystemKind system = SystemKind::kNT5;
  bool connector = true;
  bool via_server = false;
  std::string architecture = "x86";
  std::string language = "ger";
};

// The INF text, line by line, each line ended by "\n". Its sources lie
// below the setup's folder: the data folder ("95" or "NT") and its
// language folder ("NT\ger").
std::string ConnectorInf(const InfChoice& choice);

}  // namespace zt::setup

#endif
