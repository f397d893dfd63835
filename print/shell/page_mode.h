// The print shell's page mode: the page that lies in the printer mailbox
// written into a TIFF file.
#ifndef ZT_PRINT_SHELL_PAGE_MODE_H
#define ZT_PRINT_SHELL_PAGE_MODE_H

#include <string>

namespace ztshell {

// Page 1 or below creates the file, a higher page appends one. 0, or -1
// when the page cannot be written; 1 when the mailbox cannot be opened.
int WriteMailBoxPage(int page, const std::string& path);

}  // namespace ztshell

#endif
