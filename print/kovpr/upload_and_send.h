// After OK in the send dialog: the printed pages stored as a new document
// of the user, the person's confirmation, the send to the fax number and
// the deletion of the desk copy.
#ifndef ZT_PRINT_KOVPR_UPLOAD_AND_SEND_H
#define ZT_PRINT_KOVPR_UPLOAD_AND_SEND_H

#include <string>

#include "common/rpc/rpc_client.h"

namespace kovpr {

// Stores every page of the TIFF file, asks whether to send the document to
// the number (the caller's comment as caption, "No Comment" when empty),
// sends it on Yes and deletes the desk copy after the send or No. True when
// all that went through; false, with its box shown, when a step failed. A
// document made but not sent is deleted again.
bool UploadAndSend(RpcClient* client, const std::string& user, const std::string& path, const std::string& comment,
                   const std::string& fax_number);

}  // namespace kovpr

#endif
