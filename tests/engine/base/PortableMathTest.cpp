// Every program computes the single-precision trigonometry with the one copy linked into it, so the
// desktop (whatever its processor) and the browser build step the same world. Each case is an input
// where glibc's own result differs from that copy's by a bit: a program that fell back to the C
// library's functions fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float FromBits(std::uint32_t u) {
    float f = 0;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Through volatile values, so that the compiler cannot fold a call with its own arithmetic.
float Call(float (*f)(float), float x) {
    volatile float in = x;
    float (*volatile fn)(float) = f;
    return fn(in);
}

TEST(PortableMath, SingleArgumentFunctionsAreTheLinkedCopy) {
    struct Case {
        const char* name;
        float (*f)(float);
        float x;
        float expected;
    };
    const Case cases[] = {
        {"sinf", ::sinf, -0x1.3a28b6p+4f, -0x1.6a0886p-1f},
        {"sinf", ::sinf, -0x1.3a227cp+4f, -0x1.697b86p-1f},
        {"cosf", ::cosf, -0x1.3ff4fp+4f, 0x1.a4663ep-2f},
        {"cosf", ::cosf, -0x1.3fd9aap+4f, 0x1.aa9b76p-2f},
        {"acosf", ::acosf, -0x1.fdf99cp-1f, 0x1.86bc6cp+1f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bits(Call(c.f, c.x)), Bits(c.expected)) << c.name << "(" << c.x << ")";
}

TEST(PortableMath, Atan2fIsTheLinkedCopy) {
    volatile float y = -0x1.3f0fbap+4f;
    volatile float x = -0x1.c3f7dp+1f;
    float (*volatile fn)(float, float) = ::atan2f;
    EXPECT_EQ(Bits(fn(y, x)), Bits(-0x1.befd12p+0f));
}

TEST(PortableMath, SincosfAgreesWithSinfAndCosf) {
    // The compiler turns a sinf and cosf of one angle into sincosf: all three must be the same copy.
    for (const std::uint32_t bits : {0xc19d145bu, 0xc19ffa78u, 0x3f490fdbu, 0x4b000001u}) {
        const float x = FromBits(bits);
        float s = 0, c = 0;
        void (*volatile fn)(float, float*, float*) = ::sincosf;
        fn(x, &s, &c);
        EXPECT_EQ(Bits(s), Bits(Call(::sinf, x))) << x;
        EXPECT_EQ(Bits(c), Bits(Call(::cosf, x))) << x;
    }
}

} // namespace
