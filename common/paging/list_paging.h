// List fetches that hide the blocks of the user program's list-by-block
// procedures: each asks for any number of items and returns one result, as
// if a single call had answered, or null.
//
// The block functions take the block procedure's request (its start key
// and signed count: positive from the key on, negative up to it) and a
// client; the caller's request is left as it was. The result is the block
// stub's own result record (valid on the calling thread until that thread
// calls the stub again) holding the joined list in ascending key order, its
// count the number of items; the caller releases it once with xdr_free and
// the result's routine. Null when any block call failed, the key stopped
// advancing or the items passed the ceiling (ListCeiling); whatever was
// received is released then, and the failure is traced at level 1 under the
// name of the whole-list procedure the fetch stands in for.
#ifndef ZT_COMMON_PAGING_LIST_PAGING_H
#define ZT_COMMON_PAGING_LIST_PAGING_H

#include "common/paging/block_size.h"
#include "common/paging/key_step.h"
#include "common/rpc/rpc_client.h"
#include "common/xdr/document_records.h"
#include "common/xdr/install_records.h"
#include "common/xdr/telebook_records.h"
#include "common/xdr/user_records.h"

// Journals by document number (received, desk and sent documents).
a_get_e_o* a_get_eb_blocks(a_get_eb_i* request, RpcClient* client);
a_get_p_o* a_get_pb_blocks(a_get_pb_i* request, RpcClient* client);
a_get_s_o* a_get_sb_blocks(a_get_sb_i* request, RpcClient* client);

// Every document of the pot that the login and selection name.
a_get_e_o* a_get_eb_all(a_get_e_i* request, RpcClient* client);
a_get_p_o* a_get_pb_all(a_get_p_i* request, RpcClient* client);
a_get_s_o* a_get_sb_all(a_get_s_i* request, RpcClient* client);

// Telebooks, the entries of one telebook (keyed by entry identifier) and
// recipient groups.
a_get_tebu_llb_o* a_get_tebu_llb_blocks(a_get_tebu_llb_i* request, RpcClient* client);
o_get_tebul_ll_o* a_get_tebul_ll_blocks(a_get_tebul_ll_i* request, RpcClient* client);
a_get_tgroup_llb_o* a_get_tgroup_llb_blocks(a_get_tgroup_llb_i* request, RpcClient* client);

// Every member of the group the whole-list request names.
a_get_tgroupl_llb_o* a_get_tgroupl_ll_blocks(a_get_tgroupl_ll_i* request, RpcClient* client);

// Users of the installation from the request's user on; each later block
// also starts from the boundary user's host.
a_get_system_userlist_llb_o* a_get_system_userlist_llb_blocks(a_get_system_userlist_llb_i* request,
                                                              RpcClient* client);

// Every user; writes "a_get_system_userlist wrapper\n" to stderr first.
a_get_system_userlist_o* a_get_system_userlist_wrapper(RpcClient* client);

// Every printer.
a_get_printer_llb_o* a_get_printer_llb_blocks(RpcClient* client);

#endif
