/*
 * Turns a job status into its report class by table lookup: 12 gives 2, 18 gives 0.
 */
#include "common/util/report_kind.h"

extern "C" int ReportKindClass(int error_status) {
  static const int kClassOfStatus[] = {1, 1, 2, 3, 3, 4, 3, 3, 3, 3, 3, 3, 2, 1, 1, 2, 1, 1};
  if (error_status < 0 || error_status >= static_cast<int>(sizeof kClassOfStatus / sizeof kClassOfStatus[0])) {
    return 0;
  }
  return kClassOfStatus[error_status];
}
