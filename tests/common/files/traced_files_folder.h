// The files test folder with the trace channel writing into its
// "trace.txt", so a test can read what a failure traced.
#ifndef ZT_TESTS_COMMON_FILES_TRACED_FILES_FOLDER_H
#define ZT_TESTS_COMMON_FILES_TRACED_FILES_FOLDER_H

#include <string>

#include "common/trace/trace.h"
#include "common/trace/trace_state.h"
#include "tests/common/files/files_test_folder.h"

class TracedFilesFolder : public FilesTestFolder {
 protected:
  void SetUp() override {
    FilesTestFolder::SetUp();
    TraceResetState();
    TraceOpenFile(PathOf("trace.txt").c_str());
  }
  void TearDown() override {
    TraceResetState();
    FilesTestFolder::TearDown();
  }

  // What the trace channel has written so far.
  std::string Trace() const { return ReadFileBytes(PathOf("trace.txt")); }
};

#endif
