// Scaling by a fraction as the system does it: number × numerator ÷
// denominator in 64 bits, rounded to the nearest whole number (halves away
// from zero); -1 when the denominator is 0 or the result does not fit 32 bits.
#ifndef ZT_PLATFORM_BASE_MUL_DIV_H
#define ZT_PLATFORM_BASE_MUL_DIV_H
#pragma GCC visibility push(default)

int MulDiv(int number, int numerator, int denominator);

#pragma GCC visibility pop
#endif
