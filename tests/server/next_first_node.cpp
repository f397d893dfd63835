// The routines of the list nodes of the record files, without recursion,
// with the wire form of rpcgen's recursive ones (the first flag is always
// the caller's pointer): next-first nodes send A, B, C as 1 1 0, C, B, A;
// value-first nodes as A, 1, B, 1, C, 0.
#include <rpc/rpc.h>

#include <cstdlib>
#include <vector>

namespace {

void*& NextOf(void* node) { return *static_cast<void**>(node); }

// Frees the fields and memory of the nodes after `node`, then `node`'s own
// fields (its memory is the caller's).
template <typename Next>
bool_t FreeChain(XDR* xdrs, void* node, Next next_of, xdrproc_t fields) {
  void* n = next_of(node);
  next_of(node) = nullptr;
  while (n != nullptr) {
    void* next = next_of(n);
    next_of(n) = nullptr;
    fields(xdrs, n);
    std::free(n);
    n = next;
  }
  return fields(xdrs, node);
}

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
    case XDR_FREE:
      return FreeChain(xdrs, node, NextOf, fields);
  }
  return FALSE;
}

extern "C" bool_t zt_value_first_node(XDR* xdrs, void* node, u_int size, u_int next_at,
                                      xdrproc_t fields) {
  auto next_of = [next_at](void* n) -> void*& {
    return *reinterpret_cast<void**>(static_cast<char*>(n) + next_at);
  };
  switch (xdrs->x_op) {
    case XDR_ENCODE:
      for (void* n = node; n != nullptr; n = next_of(n)) {
        if (!fields(xdrs, n)) return FALSE;
        bool_t more = next_of(n) != nullptr ? TRUE : FALSE;
        if (!xdr_bool(xdrs, &more)) return FALSE;
      }
      return TRUE;
    case XDR_DECODE:
      for (void* n = node;;) {
        next_of(n) = nullptr;
        if (!fields(xdrs, n)) return FALSE;
        bool_t more = FALSE;
        if (!xdr_bool(xdrs, &more)) return FALSE;
        if (!more) return TRUE;
        void* next = std::calloc(1, size);
        if (next == nullptr) return FALSE;
        next_of(n) = next;
        n = next;
      }
    case XDR_FREE:
      return FreeChain(xdrs, node, next_of, fields);
  }
  return FALSE;
}
