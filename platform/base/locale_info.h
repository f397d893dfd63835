// The regional settings of the user's environment (LC_ALL, LC_NUMERIC, LANG).
#ifndef ZT_PLATFORM_BASE_LOCALE_INFO_H
#define ZT_PLATFORM_BASE_LOCALE_INFO_H
#pragma GCC visibility push(default)

// The decimal separator of the environment's numeric locale; '.' when the
// locale cannot be opened or names a separator of more than one byte.
char LocaleDecimalSeparator();

#pragma GCC visibility pop
#endif
