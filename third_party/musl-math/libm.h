/* The few internals of musl's libm that its single-precision trigonometry needs, written for this
 * copy: word access, a forced evaluation, and the kernels' names (prefixed so that they never meet
 * the C library's own). */
#ifndef SB_MUSL_MATH_LIBM_H
#define SB_MUSL_MATH_LIBM_H

#include <float.h>
#include <math.h>
#include <stdint.h>

/* Only a hint for branch layout: the value of x passes through unchanged. */
#define predict_false(x) __builtin_expect(x, 0)

/* Evaluated for its floating-point exceptions only: a volatile store keeps it. */
#define FORCE_EVAL(x)                                                                                        \
    do {                                                                                                     \
        volatile __typeof__(x) sb_musl_forced = (x);                                                         \
        (void)sb_musl_forced;                                                                                \
    } while (0)

/* Copies the bits through a union, as a pointer cast would break strict aliasing. 1.0f gives
   0x3f800000; with the sign bit masked off, the words of finite floats order by magnitude, which
   lets callers compare ranges as integers. */
#define GET_FLOAT_WORD(w, d)                                                                                 \
    do {                                                                                                     \
        union {                                                                                              \
            float f;                                                                                         \
            uint32_t i;                                                                                      \
        } sb_musl_u = {(d)};                                                                                 \
        (w) = sb_musl_u.i;                                                                                   \
    } while (0)

/* The inverse of GET_FLOAT_WORD. acosf uses it to clear the low 12 bits of a root, leaving 12
   significant bits so that the square is exact. */
#define SET_FLOAT_WORD(d, w)                                                                                 \
    do {                                                                                                     \
        union {                                                                                              \
            uint32_t i;                                                                                      \
            float f;                                                                                         \
        } sb_musl_u = {(uint32_t)(w)};                                                                       \
        (d) = sb_musl_u.f;                                                                                   \
    } while (0)

/* These renames must come before the prototypes, and each kernel's source must include this
   header, so that declarations, definitions and calls agree on the prefixed symbol. */
#define __rem_pio2_large sb_musl_rem_pio2_large
#define __rem_pio2f sb_musl_rem_pio2f
#define __sindf sb_musl_sindf
#define __cosdf sb_musl_cosdf
#define __tandf sb_musl_tandf

int __rem_pio2_large(double*, double*, int, int, int);
/* Returns the multiple of pi/2 removed and stores the remainder through the pointer; cosf picks
   its kernel from the low two bits. Infinity and NaN return 0 with a NaN remainder. */
int __rem_pio2f(float, double*);
/* The kernels are polynomials for arguments already reduced to about [-pi/4, pi/4]; they do no
   reduction themselves. */
float __sindf(double);
float __cosdf(double);
/* A nonzero second argument returns -1/tan(x), the tangent after a shift by an odd multiple of
   pi/2. */
float __tandf(double, int);

#endif
