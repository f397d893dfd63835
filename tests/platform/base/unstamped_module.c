/* A shared library without a version record that depends on one with it,
 * and exports its function by ordinal and by a decorated name as well
 * (tests). */
int zt_test_stamped_answer(void);

int zt_test_unstamped_answer(void) { return zt_test_stamped_answer() + 1; }

struct ExportTableEntry {
  unsigned long ordinal;
  const char* symbol;
  const char* name;
};
const struct ExportTableEntry ZtExportTable[] = {
    {7, "zt_test_unstamped_answer", "_zt_test_unstamped_answer@0"}, {9, "zt_test_stamped_answer", 0}, {0, 0, 0}};
