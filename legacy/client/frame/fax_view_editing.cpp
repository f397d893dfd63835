// Steps of the fax view's editing commands that other operations run: none
// of them has anything to do until those commands exist (no page is
// rotated, pasted, typed on or drawn on before).
#include "legacy/client/frame/fax_documents.h"

namespace zt::client {

void CFaxView::Rotate(int, BOOL) {}

}  // namespace zt::client
