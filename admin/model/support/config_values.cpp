/*
 * Reads, writes and deletes named text values over RPC, on the master and, per user, on a user
 * server. Names and values are copied into fixed fields by Fill, and a failed call becomes an
 * error report and an HRESULT in CallFailed. Text answers are copied, then freed with their record
 * routine, and reach the caller as a BSTR made by StoreText, or as strings from GetConfigs. The
 * per-user functions try the newer procedure first and repeat the request with the older one if
 * the server does not have it.
 */
#include "admin/model/support/config_values.h"

#include <cstring>
#include <string>

#include "admin/model/errors/labels.h"
#include "admin/model/errors/report_com_error.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "admin/model/support/rpc_error.h"
#include "common/stubs/alpha_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

constexpr const char16_t* kSource = u"utils";
constexpr int32_t kNoSuchValue = 25;
constexpr size_t kOldNameChars = 10;

// Copies text (null as empty) into a fixed field, cut to its width.
template <size_t N>
void Fill(char (&field)[N], const char* text) {
  ztxdr::SetFieldText(field, text);
}

// Call this before the client is used again, since the error text is asked from that client.
HRESULT CallFailed(RpcClient* client, const char* procedure) {
  HRESULT hr = RpcFailureHresult();
  std::string text = RpcClntErrorText(client, procedure);
  ReportComError(kSource, GUID_NULL, hr, "The RPC call failed.\r\n%s", text.c_str());
  return hr;
}

// Refuses a name instead of sending it cut, as a shortened name could address a different value.
HRESULT TooLongForOldServer(const char* procedure, const char* name) {
  HRESULT hr = RpcFailureHresult();
  ReportComError(kSource, GUID_NULL, hr, "%s : %s too long (old db)", procedure, name ? name : "");
  return hr;
}

// Tells a server without the procedure from other failures. It looks at the client's last error,
// so it must directly follow the failed call.
bool OldServer(RpcClient* client) { return GetRpcError(client) == RPC_PROCUNAVAIL; }

// A name of 10 characters passes and one of 11 does not. Null passes because Fill turns it into
// the empty text.
bool FitsOldName(const char* name) { return !name || std::strlen(name) <= kOldNameChars; }

HRESULT StoreText(const char* text, BSTR* out) {
  *out = zt::com::AnsiToBstr(text);
  // An empty text must still give a non-null BSTR, as null is reported as out of memory.
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT PutConfig(RpcClient* master, const char* name, const char* value) {
  o_config record{};
  Fill(record.name, name);
  Fill(record.value, value);
  const bool_t* stored = o_put_config_1(&record, master);
  // Two levels of failure: a null pointer means the call did not get through, while a pointer to
  // FALSE is an answer from the master.
  if (!stored) return CallFailed(master, "o_put_config_1");
  // The master answers FALSE when it kept nothing: no success to report.
  if (!*stored) {
    ReportComError(kSource, GUID_NULL, E_FAIL, "o_put_config_1 : the master did not store %s", record.name);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT GetConfig(RpcClient* master, const char* name, BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  a_userid key;
  Fill(key, name);
  a_str81* answer = o_get_config_1(&key, master);
  if (!answer) return CallFailed(master, "o_get_config_1");
  // Copied before the answer is freed, with the length bounded by the field in case it has no
  // terminating zero.
  std::string text(*answer, strnlen(*answer, sizeof *answer));
  xdr_free(ztxdr::Proc(xdr_a_str81), reinterpret_cast<char*>(answer));
  return StoreText(text.c_str(), value);
}

HRESULT GetConfigs(RpcClient* master, const std::vector<std::string>& names, std::vector<std::string>* values) {
  if (!values) return E_POINTER;
  // The wrapper structs are needed because a vector cannot hold bare arrays.
  struct Key {
    a_userid text;
  };
  struct Answer {
    a_str81 text;
  };
  const size_t count = names.size();
  std::vector<Key> keys(count);
  std::vector<Answer> answers(count);
  std::vector<void*> args(count), results(count);
  for (size_t i = 0; i < count; ++i) {
    Fill(keys[i].text, names[i].c_str());
    args[i] = keys[i].text;
    results[i] = answers[i].text;
  }
  int answered = 0;
  const clnt_stat status =
      RpcClntCallMany(master, o_get_config_1_number, ztxdr::Proc(xdr_a_userid), args.data(),
                      ztxdr::Proc(xdr_a_str81), results.data(), static_cast<int>(count), kStubTimeout, &answered);
  std::vector<std::string> texts;
  // The first answered results are copied and freed before the status is tested, so a partial
  // failure does not leak them. If two of three names are answered and the third fails, both texts
  // are released, the failure is reported and *values stays unchanged.
  for (int i = 0; i < answered; ++i) {
    texts.emplace_back(answers[i].text, strnlen(answers[i].text, sizeof answers[i].text));
    xdr_free(ztxdr::Proc(xdr_a_str81), static_cast<char*>(results[i]));
  }
  if (status != RPC_SUCCESS) return CallFailed(master, "o_get_config_1");
  // Through a BSTR and back, as a value read alone reaches its caller.
  for (std::string& text : texts) {
    BSTR wide = nullptr;
    if (FAILED(StoreText(text.c_str(), &wide))) return E_OUTOFMEMORY;
    text = zt::com::BstrToAnsi(wide);
    SysFreeString(wide);
  }
  // The swap comes last, when nothing can fail any more, so the caller gets the complete set or
  // keeps the old one.
  values->swap(texts);
  return S_OK;
}

HRESULT DeleteConfig(RpcClient* master, const char* name) {
  a_userid key;
  Fill(key, name);
  if (!o_del_config_1(&key, master)) return CallFailed(master, "o_del_config_1");
  return S_OK;
}

HRESULT PutUserConfig(RpcClient* server, const char* user, const char* name, const char* value) {
  a_put_usrconf_new_i request{};
  // The version selects the v1 arm of the union, which must be the arm filled below.
  request.version = 1;
  Fill(request.u.v1.user, user);
  Fill(request.u.v1.name, name);
  Fill(request.u.v1.value, value);
  if (a_put_usrconf_new_1(&request, server)) return S_OK;
  // Only a missing procedure leads to the older call. Other failures end here, so a write that may
  // have reached the server is not repeated.
  if (!OldServer(server)) return CallFailed(server, "a_put_usrconf_new_1");
  if (!FitsOldName(name)) return TooLongForOldServer("a_put_usrconf_1", name);
  a_put_usrconf_i old{};
  Fill(old.user, user);
  Fill(old.name, name);
  Fill(old.value, value);
  if (!a_put_usrconf_1(&old, server)) return CallFailed(server, "a_put_usrconf_1");
  return S_OK;
}

HRESULT GetUserConfig(RpcClient* server, const char* user, const char* name, BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  // The newer read takes the same request type as the newer delete.
  a_del_usrconf_new_i request{};
  request.version = 1;
  Fill(request.u.v1.user, user);
  Fill(request.u.v1.name, name);
  if (a_get_usrconf_new_o* answer = a_get_usrconf_new_1(&request, server)) {
    // Status and text are both copied out before the answer is released.
    short status = answer->status;
    std::string text(answer->value, strnlen(answer->value, sizeof answer->value));
    xdr_free(ztxdr::Proc(xdr_a_get_usrconf_new_o), reinterpret_cast<char*>(answer));
    if (status == 0) return StoreText(text.c_str(), value);
    // Status 25 counts as success with an empty text, so a caller cannot tell a missing value from
    // an empty one. Other nonzero statuses are reported with the server's error text.
    if (status == kNoSuchValue) return StoreText("", value);
    HRESULT hr = RpcFailureHresult();
    ReportComError(kSource, GUID_NULL, hr, "a_get_usrconf_new_1 : %s", ServerErrorText(status));
    return hr;
  }
  if (!OldServer(server)) return CallFailed(server, "a_get_usrconf_new_1");
  if (!FitsOldName(name)) return TooLongForOldServer("a_get_usrconf_1", name);
  a_get_usrconf_i old{};
  Fill(old.user, user);
  Fill(old.name, name);
  // The older answer is bare text without a status, so it is passed on as it came.
  a_str81* answer = a_get_usrconf_1(&old, server);
  if (!answer) return CallFailed(server, "a_get_usrconf_1");
  std::string text(*answer, strnlen(*answer, sizeof *answer));
  xdr_free(ztxdr::Proc(xdr_a_str81), reinterpret_cast<char*>(answer));
  return StoreText(text.c_str(), value);
}

HRESULT DeleteUserConfig(RpcClient* server, const char* user, const char* name) {
  a_del_usrconf_new_i request{};
  request.version = 1;
  Fill(request.u.v1.user, user);
  Fill(request.u.v1.name, name);
  if (a_del_usrconf_new_1(&request, server)) return S_OK;
  if (!OldServer(server)) return CallFailed(server, "a_del_usrconf_new_1");
  if (!FitsOldName(name)) return TooLongForOldServer("a_del_usrconf_1", name);
  // The older delete shares its request type with the older read, as it too needs just the user
  // and the name.
  a_get_usrconf_i old{};
  Fill(old.user, user);
  Fill(old.name, name);
  if (!a_del_usrconf_1(&old, server)) return CallFailed(server, "a_del_usrconf_1");
  return S_OK;
}

}  // namespace zt::admin
