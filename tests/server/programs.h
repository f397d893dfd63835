// Every program the test server answers.
#ifndef ZT_TESTS_SERVER_PROGRAMS_H
#define ZT_TESTS_SERVER_PROGRAMS_H

#include <span>

#include "tests/server/program_table.h"

namespace zttest {

extern const Program kAlphaProgram;       // user program
extern const Program kNueProgram;         // number service
extern const Program kPortmapperProgram;  // stand-in portmapper (not registered)
extern const Program kVovorProgram;       // master
extern const Program kLambdaProgram;      // log and process program
extern const Program kThetaProgram;       // device server

std::span<const Program* const> AllPrograms();

}  // namespace zttest

#endif
