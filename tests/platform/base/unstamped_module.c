/* A shared library without a version record that depends on one with it
 * (tests). */
int zt_test_stamped_answer(void);

int zt_test_unstamped_answer(void) { return zt_test_stamped_answer() + 1; }
