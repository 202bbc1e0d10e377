// Marks a function whose loops the compiler runs in vectors: on x86-64 it
// also builds a copy for AVX2, chosen at load time where the processor has
// it. Both copies compute the same operations, so their results are the same.
// GCC only: clang (the fuzzing build) leaves the entry of such a function out
// of a static library.
#pragma once

#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define VITRELL_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VITRELL_VECTOR_CLONES
#endif
