/* A shared library that carries a version record (tests). */
int zt_test_stamped_answer(void) { return 42; }
