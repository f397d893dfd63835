// The routine of every next-first list node of the record files, without
// recursion: A, B, C go out as 1 1 0, C, B, A (the first flag is the
// caller's pointer), as rpcgen's recursive routine sends them.
#include <rpc/rpc.h>

#include <cstdlib>
#include <vector>

namespace {

void*& NextOf(void* node) { return *static_cast<void**>(node); }

}  // namespace

extern "C" bool_t zt_next_first_node(XDR* xdrs, void* node, u_int size, xdrproc_t fields) {
  std::vector<void*> chain{node};
  switch (xdrs->x_op) {
    case XDR_ENCODE: {
      for (void* n = NextOf(node); n != nullptr; n = NextOf(n)) chain.push_back(n);
      for (size_t i = 1; i <= chain.size(); ++i) {
        bool_t more = i < chain.size() ? TRUE : FALSE;
        if (!xdr_bool(xdrs, &more)) return FALSE;
      }
      for (size_t i = chain.size(); i-- > 0;) {
        if (!fields(xdrs, chain[i])) return FALSE;
      }
      return TRUE;
    }
    case XDR_DECODE: {
      // Nodes are linked as their flags come, so freeing releases them all.
      NextOf(node) = nullptr;
      for (;;) {
        bool_t more = FALSE;
        if (!xdr_bool(xdrs, &more)) return FALSE;
        if (!more) break;
        void* next = std::calloc(1, size);
        if (next == nullptr) return FALSE;
        NextOf(chain.back()) = next;
        chain.push_back(next);
      }
      for (size_t i = chain.size(); i-- > 0;) {
        if (!fields(xdrs, chain[i])) return FALSE;
      }
      return TRUE;
    }
    case XDR_FREE: {
      void* n = NextOf(node);
      NextOf(node) = nullptr;
      while (n != nullptr) {
        void* next = NextOf(n);
        NextOf(n) = nullptr;
        fields(xdrs, n);
        std::free(n);
        n = next;
      }
      return fields(xdrs, node);
    }
  }
  return FALSE;
}
