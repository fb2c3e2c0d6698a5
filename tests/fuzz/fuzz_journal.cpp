// Any bytes as the journal of the live shoe: reading never fails unsafely, the commands kept are
// commands only, and carrying them out on a shoe (under settings taken from the first bytes)
// never crashes; the shoe they leave is the one its own replay letters rebuild.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/ShoeEngine.h"
#include "history/Journal.h"
#include "tests/fuzz/FuzzSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ShoeSettings settings = TakeSettings(data, size);
    const JournalText journal = ParseJournal({reinterpret_cast<const char*>(data), size});
    if (journal.goodBytes > size) std::abort();
    if (journal.commands.find_first_not_of("ZXH-/") != std::string::npos) std::abort();
    CShoeEngine shoe(settings);
    shoe.ResetShoe();
    ApplyCommands(shoe, journal.commands);
    CShoeEngine again(settings);
    again.ResetShoe();
    again.Replay(shoe.ResultLetters(shoe.m_nHandCount));
    if (again.m_nHandCount != shoe.m_nHandCount || again.m_nScore != shoe.m_nScore) std::abort();
    return 0;
}
