// Another process of the tests' user: session_peer <server> <user> <password>
// <ready event> <quit event> <result file>. Logs in (no boxes, no support
// object), signals the ready event, and at the quit event writes its login
// id and indicators to the result file and ends its session. Exit code 0, or
// 2 when the login failed (its result in the file).
#include <cstdio>
#include <cstdlib>

#include "common/rpc/rpc_runtime.h"
#include "mapi/providers/session.h"

int main(int argc, char** argv) {
  if (argc != 7) return 1;
  RpcInit();
  HANDLE ready = OpenEvent(EVENT_ALL_ACCESS, FALSE, argv[4]);
  HANDLE quit = OpenEvent(EVENT_ALL_ACCESS, FALSE, argv[5]);
  if (ready == nullptr || quit == nullptr) return 1;
  CSession* session = nullptr;
  const HRESULT hr = GetSessionObj(nullptr, FALSE, nullptr, argv[1], argv[2], argv[3], FALSE, 0, 0, &session);
  FILE* result = std::fopen(argv[6], "w");
  if (result == nullptr) return 1;
  if (FAILED(hr)) {
    std::fprintf(result, "failed %lx\n", static_cast<unsigned long>(hr));
    std::fclose(result);
    SetEvent(ready);
    return 2;
  }
  session->AddRef();
  SetEvent(ready);
  WaitForSingleObject(quit, 60000);
  std::fprintf(result, "login %d E%d P%d S%d\n", static_cast<int>(session->GetLoginId()),
               static_cast<int>(*session->BiffStat(1)), static_cast<int>(*session->BiffStat(2)),
               static_cast<int>(*session->BiffStat(0)));
  std::fclose(result);
  session->Release();
  RpcCleanup();
  return 0;
}
