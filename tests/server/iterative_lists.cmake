# Run on each rpcgen record file (-DFILE=<name>_xdr.c): rpcgen's routine of a
# list node encodes its next node from within itself (before its own fields
# in a next-first node, after them in a value-first one), so it recurses once
# per node, and a long list (100,000 groups) exhausts the stack. Each such
# routine becomes the node's fields alone, and the node's routine hands the
# whole chain to zt_next_first_node or zt_value_first_node, which walk it in
# a loop with the same wire form.
file(READ ${FILE} text)
string(REGEX REPLACE "(#include \"[a-z_]+\\.h\"\n)"
       "\\1\n#include <stddef.h>\nextern bool_t zt_next_first_node (XDR *, void *, u_int, xdrproc_t);\nextern bool_t zt_value_first_node (XDR *, void *, u_int, u_int, xdrproc_t);\n"
       text "${text}")
string(REGEX REPLACE
       "\nxdr_([a-z0-9_]+) \\(XDR \\*xdrs, ([a-z0-9_]+) \\*objp\\)\n{\n\t if \\(!xdr_pointer \\(xdrs, \\(char \\*\\*\\)&objp->next, sizeof \\([a-z0-9_]+\\), \\(xdrproc_t\\) xdr_[a-z0-9_]+\\)\\)\n\t\t return FALSE;\n"
       "\nxdr_\\1_fields (XDR *xdrs, \\2 *objp);\n\nbool_t\nxdr_\\1 (XDR *xdrs, \\2 *objp)\n{\n\treturn zt_next_first_node (xdrs, objp, sizeof (\\2), (xdrproc_t) xdr_\\1_fields);\n}\n\nbool_t\nxdr_\\1_fields (XDR *xdrs, \\2 *objp)\n{\n"
       text "${text}")
string(REGEX REPLACE
       "\nxdr_([a-z0-9_]+) \\(XDR \\*xdrs, ([a-z0-9_]+) \\*objp\\)\n{\n((\t if \\(![^\n]*\n\t\t return FALSE;\n)+)\t if \\(!xdr_pointer \\(xdrs, \\(char \\*\\*\\)&objp->next, sizeof \\([a-z0-9_]+\\), \\(xdrproc_t\\) xdr_[a-z0-9_]+\\)\\)\n\t\t return FALSE;\n"
       "\nxdr_\\1_fields (XDR *xdrs, \\2 *objp);\n\nbool_t\nxdr_\\1 (XDR *xdrs, \\2 *objp)\n{\n\treturn zt_value_first_node (xdrs, objp, sizeof (\\2), offsetof (\\2, next), (xdrproc_t) xdr_\\1_fields);\n}\n\nbool_t\nxdr_\\1_fields (XDR *xdrs, \\2 *objp)\n{\n\\3"
       text "${text}")
file(WRITE ${FILE} "${text}")
