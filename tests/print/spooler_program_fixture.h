// The print path with the spooler program running the print processor, its
// internal printers and the fax MAPI printer added as the setups add them.
#ifndef ZT_TESTS_PRINT_SPOOLER_PROGRAM_FIXTURE_H
#define ZT_TESTS_PRINT_SPOOLER_PROGRAM_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>

#include "tests/print/print_path_fixture.h"
#include "tests/print/spooler_program.h"

class SpoolerProgramTest : public PrintPathTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrintPathTest::SetUp());
    spooler_ = std::make_unique<SpoolerProgram>();
    ASSERT_NO_FATAL_FAILURE(spooler_->Start(ZT_SPOOLER, ZT_PROCESSOR));
  }
  void TearDown() override {
    spooler_.reset();
    PrintPathTest::TearDown();
  }

  std::unique_ptr<SpoolerProgram> spooler_;
};

#endif
