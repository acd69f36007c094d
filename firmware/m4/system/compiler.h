/* Compiler spellings shared by C and the C++ host tests. */
#ifndef COMPILER_H
#define COMPILER_H

#ifdef __cplusplus
#define M4_NORETURN [[noreturn]]
#else
#define M4_NORETURN _Noreturn
#endif

#endif
