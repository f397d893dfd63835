// Hidden members hand in-process objects (an RPC client, a table entry)
// across an interface as a 32-bit `long`. A pointer does not fit into one on
// a 64-bit build, so the `long` is a key into a table of this process: the
// owner registers the object and withdraws it before the object dies, and a
// key whose object is gone resolves to null instead of to freed memory.
#ifndef ZT_ADMIN_MODEL_PATTERN_HANDLE_TABLE_H
#define ZT_ADMIN_MODEL_PATTERN_HANDLE_TABLE_H

#include <cstddef>
#include <cstdint>

namespace zt::admin {

namespace handle_table_detail {
// Process-wide storage shared by every HandleTable type; keys are unique
// across them, so a key of one kind never resolves as another.
int32_t Register(const void* kind, void* object);
void Withdraw(int32_t key);
void* Resolve(const void* kind, int32_t key);
std::size_t Live();
}  // namespace handle_table_detail

// Keys are positive and never reused while the process runs (until the
// 31-bit range wraps, after which keys still in use are skipped); 0 is no object.
template <class T>
class HandleTable {
 public:
  // The key of a newly registered object; 0 for a null object.
  static int32_t Register(T* object) {
    return object ? handle_table_detail::Register(Kind(), object) : 0;
  }
  // Withdraws the key; 0 and unknown keys are ignored.
  static void Withdraw(int32_t key) { handle_table_detail::Withdraw(key); }
  // The object of the key; null for 0, an unknown or withdrawn key, or a key of another kind.
  static T* Resolve(int32_t key) {
    return static_cast<T*>(handle_table_detail::Resolve(Kind(), key));
  }

 private:
  static const void* Kind() {
    static const char tag = 0;
    return &tag;
  }
};

// Objects registered and not withdrawn, of every kind (for leak checks).
inline std::size_t LiveHandles() { return handle_table_detail::Live(); }

}  // namespace zt::admin

#endif
