// Marks a function whose loops the compiler runs in vectors: on x86-64 it
// also builds a copy for AVX2, chosen at load time where the processor has
// it. Both copies compute the same operations, so their results are the same.
// GCC only: clang (the fuzzing build) leaves the entry of such a function out
// of a static library.
//
// The AVX2 copies, against a build without them (back to back, medians of 3
// pairs of 5 repetitions each): the three plots of 10^6 steps in 17.8 ms
// against 25.2 (plots_bench, BM_DrawPlots1e6/drawing:0), the time view of
// 10^6 points in 5.7 ms against 6.3 and a phase view in 12.6 against 13.1
// (view_bench), the 3D view of 10^6 steps in 7.7 ms against 8.4
// (view3d_bench, perspective:0/ramp:0).
#pragma once

#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define VITRELL_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VITRELL_VECTOR_CLONES
#endif
