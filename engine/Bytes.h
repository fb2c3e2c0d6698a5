#pragma once

#include <cstddef>
#include <cstring>

// Fills and copies through the C library's memset and memcpy, which choose the widest stores the
// processor has when the program starts. The empty asm hides the length from the optimiser:
// given a length it can bound, GCC expands the call inline with 16-byte stores or a `rep`
// string instruction, several times slower for the few hundred bytes of a shoe's record or of a
// card shoe, which are cleared or copied for every simulated shoe.
inline void ZeroBytes(void* at, std::size_t bytes) {
    asm("" : "+r"(bytes));
    std::memset(at, 0, bytes);
}

inline void CopyBytes(void* to, const void* from, std::size_t bytes) {
    asm("" : "+r"(bytes));
    std::memcpy(to, from, bytes);
}
