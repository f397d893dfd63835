// Base numbers of the server programs; clients are created with
// RpcProgramNumber(base) and version 1.
#ifndef ZT_COMMON_STUBS_PROGRAM_NUMBERS_H
#define ZT_COMMON_STUBS_PROGRAM_NUMBERS_H

enum : unsigned long {
  ALPHA_PROGRAM = 16011967,   // user program
  VOVOR_PROGRAM = 16011931,   // master
  LAMBDA_PROGRAM = 26011932,  // log and process program
  THETA_PROGRAM = 1102104009, // device program
  NUE_PROGRAM = 302095104,    // number service
};

enum : unsigned long { SERVER_PROGRAM_VERSION = 1 };

#endif
