/*
 * Gathers the programs in one static array, so the returned span stays valid for callers.
 */
#include "tests/server/programs.h"

namespace zttest {

std::span<const Program* const> AllPrograms() {
  static const Program* const kPrograms[] = {&kAlphaProgram, &kNueProgram, &kPortmapperProgram,
                                              &kVovorProgram, &kLambdaProgram, &kThetaProgram};
  return kPrograms;
}

}  // namespace zttest
