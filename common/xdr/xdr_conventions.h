// The encoding conventions every server record follows, as one set of
// helpers that the record routines call like libtirpc primitives:
//   - a fixed string of n bytes travels as n 4-byte units, one per byte of
//     the array (NUL and whatever follows included), each sign-extended;
//   - shorts travel as 4 bytes (xdr_short), bools as 0/1 (xdr_bool);
//   - byte arrays carry a 32-bit length and the padded bytes;
//   - lists are chains of nodes: next-first nodes put every presence flag
//     first and then the elements last to first, value-first nodes put each
//     element before its next flag. Both are decoded without recursion, so a
//     long list from the server cannot exhaust the stack, and a node is made
//     only when its element arrives, so memory follows the bytes received;
//   - versioned records are xdr_union on a leading 32-bit version with no
//     default arm, so a version outside the record's set fails.
// Every helper encodes, decodes or frees according to the stream's x_op,
// returns TRUE on success and throws nothing.
#ifndef ZT_COMMON_XDR_XDR_CONVENTIONS_H
#define ZT_COMMON_XDR_XDR_CONVENTIONS_H

#include <rpc/rpc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace ztxdr {

// A record routine as libtirpc's xdrproc_t. The detour through void (*)()
// says the cast is meant: libtirpc calls every routine as (XDR*, void*).
template <typename Routine>
inline xdrproc_t Proc(Routine routine) {
  return reinterpret_cast<xdrproc_t>(reinterpret_cast<void (*)()>(routine));
}

// A fixed string of n bytes. Decoding keeps the low eight bits of each unit
// and always leaves s[n - 1] = NUL, so a decoded string is terminated even
// when the peer filled the whole array.
bool_t FixedString(XDR* x, char* s, u_int n);

template <std::size_t N>
inline bool_t FixedString(XDR* x, char (&s)[N]) {
  return FixedString(x, s, static_cast<u_int>(N));
}

// A fixed opaque field of n bytes, padded to a multiple of 4.
template <std::size_t N>
inline bool_t FixedOpaque(XDR* x, char (&bytes)[N]) {
  return xdr_opaque(x, bytes, static_cast<u_int>(N));
}

// n items in a row, no count.
template <typename T, std::size_t N>
inline bool_t FixedArray(XDR* x, T (&items)[N], bool_t (*item)(XDR*, T*)) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!item(x, &items[i])) return FALSE;
  }
  return TRUE;
}

// A byte array without upper bound: the length, then the bytes padded to a
// multiple of 4. Decoding allocates (malloc) when *bytes is null and grows
// the buffer only as bytes actually arrive, so an absurd length in a short
// reply fails without a huge allocation. A length of 0 leaves *bytes null.
bool_t ByteArray(XDR* x, char** bytes, u_int* length);

// A versioned record {int32_t version; union {...} u;}: the version, then
// the arm the table gives for it; a version without an arm fails.
template <typename Record>
inline bool_t Versioned(XDR* x, Record* r, const xdr_discrim* versions) {
  return xdr_union(x, &r->version, reinterpret_cast<char*>(&r->u), versions, nullptr);
}

namespace detail {

// Node memory: decoding allocates zeroed nodes, freeing releases them.
void* AllocNode(std::size_t size);
void FreeNode(void* node);
// Room for n node pointers while a next-first list is encoded.
void** AllocPointerArray(std::size_t n);
void FreePointerArray(void** array);

}  // namespace detail

template <typename Node>
using NodeFields = bool_t (*)(XDR*, Node*);

template <typename Node>
inline void FreeList(XDR* x, Node** head, NodeFields<Node> fields) {
  Node* node = *head;
  while (node != nullptr) {
    Node* next = node->next;
    fields(x, node);
    detail::FreeNode(node);
    node = next;
  }
  *head = nullptr;
}

// A list held by an optional pointer whose nodes begin with their next
// pointer: A, B, C go out as 1 1 1 0, C, B, A. `fields` handles a node's own
// fields (not its next pointer).
template <typename Node>
bool_t NextFirstList(XDR* x, Node** head, NodeFields<Node> fields) {
  switch (x->x_op) {
    case XDR_ENCODE: {
      std::size_t n = 0;
      for (Node* node = *head; node != nullptr; node = node->next) ++n;
      void** order = detail::AllocPointerArray(n);
      if (order == nullptr && n != 0) return FALSE;
      bool_t ok = TRUE;
      std::size_t i = 0;
      bool_t present = TRUE;
      for (Node* node = *head; ok && node != nullptr; node = node->next) {
        order[i++] = node;
        ok = xdr_bool(x, &present);
      }
      bool_t absent = FALSE;
      ok = ok && xdr_bool(x, &absent);
      while (ok && i > 0) ok = fields(x, static_cast<Node*>(order[--i]));
      detail::FreePointerArray(order);
      return ok;
    }
    case XDR_DECODE: {
      // The flags are only counted: a node is made when its element
      // arrives, so a reply of flags alone costs no memory. The elements come
      // last to first, so prepending each restores the first order. On
      // failure the nodes made are linked all the same, so freeing the
      // result releases them.
      *head = nullptr;
      std::size_t count = 0;
      for (;;) {
        bool_t present = FALSE;
        if (!xdr_bool(x, &present)) return FALSE;
        if (!present) break;
        ++count;
      }
      for (; count > 0; --count) {
        Node* node = static_cast<Node*>(detail::AllocNode(sizeof(Node)));
        if (node == nullptr) return FALSE;
        node->next = *head;
        *head = node;
        if (!fields(x, node)) return FALSE;
      }
      return TRUE;
    }
    case XDR_FREE:
      FreeList(x, head, fields);
      return TRUE;
  }
  return FALSE;
}

// A list whose nodes end with their next pointer: 1, A, 1, B, 1, C, 0.
template <typename Node>
bool_t ValueFirstList(XDR* x, Node** head, NodeFields<Node> fields) {
  switch (x->x_op) {
    case XDR_ENCODE: {
      Node* node = *head;
      for (;;) {
        bool_t present = node != nullptr ? TRUE : FALSE;
        if (!xdr_bool(x, &present)) return FALSE;
        if (node == nullptr) return TRUE;
        if (!fields(x, node)) return FALSE;
        node = node->next;
      }
    }
    case XDR_DECODE: {
      Node** link = head;
      *link = nullptr;
      for (;;) {
        bool_t present = FALSE;
        if (!xdr_bool(x, &present)) return FALSE;
        if (!present) return TRUE;
        Node* node = static_cast<Node*>(detail::AllocNode(sizeof(Node)));
        if (node == nullptr) return FALSE;
        *link = node;
        link = &node->next;
        if (!fields(x, node)) return FALSE;
      }
    }
    case XDR_FREE:
      FreeList(x, head, fields);
      return TRUE;
  }
  return FALSE;
}

}  // namespace ztxdr

#endif
