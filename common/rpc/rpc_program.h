// Program numbers: the base number of a server program plus the offset that
// ZENTRARPCOFFSET gives, so that several installations share one network.
#ifndef ZT_COMMON_RPC_RPC_PROGRAM_H
#define ZT_COMMON_RPC_RPC_PROGRAM_H

#include <rpc/rpc.h>

#include <cstdint>

// The base plus the offset, in 32-bit arithmetic. The variable is read on
// the first call of the process only; later changes have no effect.
u_long RpcProgramNumber(u_long base);

namespace ztrpc {

// The offset a value of ZENTRARPCOFFSET gives: a decimal number after
// optional blanks and sign, anything behind it ignored; 0 when the value is
// null or does not begin with a number; clamped to the 32-bit range.
int32_t ParseProgramOffset(const char* value);

}  // namespace ztrpc

#endif
