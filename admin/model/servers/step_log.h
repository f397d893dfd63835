// What a Save or Delete of a server has changed so far, so that a failure
// part-way says which steps already reached the master, and the failures
// of process control that the operation went on past. Those never fail the
// operation: once the roles are on the master the object is saved, and a
// program that did not start or stop is written to the trace.
#ifndef ZT_ADMIN_MODEL_SERVERS_STEP_LOG_H
#define ZT_ADMIN_MODEL_SERVERS_STEP_LOG_H

#include <string>
#include <vector>

#include "admin/model/interfaces/coclass_table.h"
#include "platform/com/hresult.h"

namespace zt::admin {

class StepLog {
 public:
  // A step that changed the server ("the printer server role was written").
  void Done(std::string step) { done_.push_back(std::move(step)); }
  // A failure the operation goes on past; its report is taken from the
  // thread's error information, written to the trace and kept.
  void Passed(HRESULT hr);

  // The result of a failure that ends the operation: hr, its report
  // extended by the steps already done and the failures passed.
  HRESULT Ended(HRESULT hr) const;

 private:
  struct Failure {
    HRESULT hr;
    std::string text;
  };

  std::vector<std::string> done_;
  std::vector<Failure> passed_;
};

}  // namespace zt::admin

#endif
