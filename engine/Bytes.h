#pragma once

#include <cstddef>
#include <cstring>

// Copies through the C library's memcpy, which chooses the widest stores the processor has when
// the program starts. The empty asm hides the length from the optimiser: given a length it can
// bound, GCC expands the call inline with 16-byte stores or a `rep` string instruction, several
// times slower for the 416 bytes of a card shoe, which are copied for every simulated shoe.
inline void CopyBytes(void* to, const void* from, std::size_t bytes) {
    asm("" : "+r"(bytes));
    std::memcpy(to, from, bytes);
}
