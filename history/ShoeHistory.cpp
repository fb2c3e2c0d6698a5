/*
 * Keeps a CSV history with one row per finished or cleared shoe. RowOfShoe takes a row's figures
 * from a shoe engine, FormatHistoryRow turns a row into a line, and ParseHistoryRow turns a line
 * back into a row only when every field checks out. ParseHistory splits a whole file into rows,
 * bad lines and a trailing half row, and HistoryShoes then keeps the last row of each shoe.
 * AppendHistoryRow writes through CDurableFile and reads only the head and tail of the file: it
 * upgrades an old header, supplies a missing final newline, or cuts off a half-written last line
 * after copying the file aside. LastHistoryRow reads back only the tail.
 */
#include "history/ShoeHistory.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <unordered_map>

#include "engine/ShoeEngine.h"
#include "engine/Side.h"

// Column names in the order FormatHistoryRow writes them and ParseHistoryRow reads them, so the
// three must change together.
const char kHistoryHeader[] =
    "start,end,hands,table_min,table_max,win_stop,stop_loss,win_cycles,alarm,danger,after_stop,"
    "score,yield,cycles,yuan,shoe_id";
// Begins with the same text as kHistoryHeader, so only the byte after it tells the two headers
// apart.
const char kHistoryHeaderWithoutId[] =
    "start,end,hands,table_min,table_max,win_stop,stop_loss,win_cycles,alarm,danger,after_stop,"
    "score,yield,cycles,yuan";

namespace {

namespace fs = std::filesystem;

// Field counts accepted by ParseHistoryRow: 15 for rows written before shoe_id existed, 16 for
// current rows.
constexpr std::size_t kFieldsWithoutId = 15;
constexpr std::size_t kFields = 16;
// No row is longer: two times, 66 letters, twelve numbers and an identity.
constexpr std::size_t kMaxRowBytes = 512;
// A shoe's score moves by at most the capped stake a hand.
constexpr int kMaxScore = CShoeEngine::kHands * CShoeEngine::kStakeCap;

// The whole text must be the number. "12x" fails because `end` stops at the x. A leading '+',
// spaces, and a value too large for T (result_out_of_range) all fail as well.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// True for an empty string, so callers must check the length themselves, as TwoDigits does.
bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The two-digit number at `at`, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
    // substr throws if `at` is past the end; IsIsoTime calls this only after fixing the size at
    // 25.
    const std::string_view part = text.substr(at, 2);
    return part.size() == 2 && IsDigits(part) ? (part[0] - '0') * 10 + (part[1] - '0') : -1;
}

bool IsHeader(std::string_view line) {
    // Strips one carriage return so that a file with CRLF line endings still matches.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line == kHistoryHeader || line == kHistoryHeaderWithoutId;
}

// The identity a row is known by in HistoryShoes: its shoe identity, else its start time.
std::string ShoeKey(const HistoryRow& row) {
    // The prefixes stop an identity from colliding with a start time that has the same text. An
    // empty key means the row is never merged with another.
    if (!row.id.empty()) return "id:" + row.id;
    if (!row.start.empty()) return "start:" + row.start;
    return {};
}

}  // namespace

std::string NewShoeId() {
    // The clock, the process and a counter make it unique on this machine; the random device
    // keeps two machines sharing a folder apart.
    static std::atomic<std::uint64_t> counter{0};
    std::random_device device;
    const std::uint64_t mixed =
        (static_cast<std::uint64_t>(device()) << 32 ^ device()) ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 20) ^ (counter++ * 0x9E3779B97F4A7C15ull);
    // Room for 16 digits and the terminating NUL. %016llx zero-pads to exactly 16 lowercase hex
    // digits, which is the form IsShoeId accepts.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mixed));
    return text;
}

bool IsShoeId(std::string_view text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Checks shape and per-part ranges only. Day 31 passes for any month, and second 60 allows a leap
// second.
bool IsIsoTime(std::string_view text) {
    // 2026-03-01T21:07:45+08:00
    if (text.size() != 25) return false;
    if (!IsDigits(text.substr(0, 4)) || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || (text[19] != '+' && text[19] != '-') ||
        text[22] != ':') {
        return false;
    }
    const int month = TwoDigits(text, 5), day = TwoDigits(text, 8), hour = TwoDigits(text, 11),
              minute = TwoDigits(text, 14), second = TwoDigits(text, 17),
              offsetHours = TwoDigits(text, 20), offsetMinutes = TwoDigits(text, 23);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 &&
           minute >= 0 && minute <= 59 && second >= 0 && second <= 60 && offsetHours >= 0 &&
           offsetHours <= 14 && offsetMinutes >= 0 && offsetMinutes <= 59;
}

std::string IsoLocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    // strftime writes the offset as +hhmm; ISO 8601's extended form wants +hh:mm.
    std::string iso = text;
    // For example "...21:07:45+0800" has size-2 pointing at "00", which gives "+08:00".
    if (iso.size() >= 5) iso.insert(iso.size() - 2, ":");
    return iso;
}

HistoryRow RowOfShoe(CShoeEngine& shoe, std::string start, std::string end, std::string id) {
    HistoryRow row;
    row.id = std::move(id);
    row.start = std::move(start);
    row.end = std::move(end);
    // Only the first m_nHandCount hands become letters.
    row.hands = shoe.ResultLetters(shoe.m_nHandCount);
    row.settings = shoe.Settings();
    row.score = shoe.m_nScore;
    row.yield = shoe.m_nYield;
    row.cycles = shoe.m_nWinCycles;
    row.yuan = shoe.WonAmount();
    return row;
}

// Writes the eight settings, then score, yield, cycles and yuan, all widened to long long so that
// one loop prints every number. An empty id still leaves the trailing comma, so the line has 16
// fields.
std::string FormatHistoryRow(const HistoryRow& row) {
    const ShoeSettings& s = row.settings;
    std::string line = row.start + ',' + row.end + ',' + row.hands;
    for (const long long value :
         {static_cast<long long>(s.m_nXXLimitMoney), static_cast<long long>(s.m_nSXLimitMoney),
          static_cast<long long>(s.m_nWinStopMoney), static_cast<long long>(s.m_nLossStopMoney),
          static_cast<long long>(s.m_nWinStopNum), static_cast<long long>(s.m_nDangerous1),
          static_cast<long long>(s.m_nDangerous2), static_cast<long long>(s.m_nAfterWinStop),
          static_cast<long long>(row.score), static_cast<long long>(row.yield),
          static_cast<long long>(row.cycles), static_cast<long long>(row.yuan)}) {
        line += ',';
        line += std::to_string(value);
    }
    line += ',';
    line += row.id;
    return line;
}

std::optional<HistoryRow> ParseHistoryRow(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The length cap comes first, so the split and the checks below work on at most kMaxRowBytes
    // bytes.
    if (line.size() > kMaxRowBytes) return std::nullopt;
    // One more field than a row has is enough to refuse the line.
    std::array<std::string_view, kFields + 1> fields;
    std::size_t count = 0;
    // Stops after kFields + 1 slices. With 15 commas there are 16 fields (with id), with 14 commas
    // there are 15 (old form), and a line with more commas fills all 17 slices and is refused.
    for (std::size_t from = 0; count < fields.size();) {
        const std::size_t comma = line.find(',', from);
        fields[count++] =
            line.substr(from, comma == std::string_view::npos ? line.npos : comma - from);
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    if (count != kFields && count != kFieldsWithoutId) return std::nullopt;
    HistoryRow row;
    // The start may be empty (not known), but the end must be a valid time.
    if (!(fields[0].empty() || IsIsoTime(fields[0])) || !IsIsoTime(fields[1])) return std::nullopt;
    row.start = fields[0];
    row.end = fields[1];
    for (const char c : fields[2]) {
        if (SideOfReplayLetter(c) == SIDE_NONE) return std::nullopt;
    }
    // Checked after the letters, so an overlong string of valid letters is still refused.
    if (fields[2].size() > static_cast<std::size_t>(CShoeEngine::kHands)) return std::nullopt;
    row.hands = fields[2];
    ShoeSettings& s = row.settings;
    // Pointers in column order for fields 3 to 13; yuan is an int64 and is parsed separately from
    // field 14.
    std::int32_t* const numbers[] = {&s.m_nXXLimitMoney,  &s.m_nSXLimitMoney, &s.m_nWinStopMoney,
                                     &s.m_nLossStopMoney, &s.m_nWinStopNum,   &s.m_nDangerous1,
                                     &s.m_nDangerous2,    &s.m_nAfterWinStop, &row.score,
                                     &row.yield,          &row.cycles};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        if (!ParseNumber(fields[3 + i], *numbers[i])) return std::nullopt;
    }
    if (!ParseNumber(fields[14], row.yuan)) return std::nullopt;
    // The figures a shoe can have: a score within the capped stakes, a yield in percent.
    if (row.score < -kMaxScore || row.score > kMaxScore || row.yield < -100 || row.yield > 100)
        return std::nullopt;
    if (count == kFields) {
        // Only 16-field rows carry an id, and an empty one is allowed for rows of shoes that had
        // none.
        if (!fields[15].empty() && !IsShoeId(fields[15])) return std::nullopt;
        row.id = fields[15];
    }
    return row;
}

HistoryText ParseHistory(std::string_view text) {
    HistoryText history;
    bool first = true;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // The header is skipped only as the first line; a header anywhere later counts as a bad
        // line.
        const bool header = first && IsHeader(line);
        first = false;
        if (header) continue;
        if (auto row = ParseHistoryRow(line)) {
            history.rows.push_back(std::move(*row));
        } else if (newline == std::string_view::npos) {
            history.halfRow = true;
        } else {
            ++history.badLines;
        }
    }
    return history;
}

// Works in two passes: the first records the last index of each key, and the second keeps a row
// only at that index. Rows stay in file order, each shoe sits at its last row's position, and rows
// without a key are all kept. Example: A(id x), B, C(id x) gives B, C.
std::vector<HistoryRow> HistoryShoes(const std::vector<HistoryRow>& rows) {
    std::unordered_map<std::string, std::size_t> lastOfShoe;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::string key = ShoeKey(rows[i]); !key.empty()) lastOfShoe[std::move(key)] = i;
    }
    std::vector<HistoryRow> shoes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string key = ShoeKey(rows[i]);
        if (key.empty() || lastOfShoe[key] == i) shoes.push_back(rows[i]);
    }
    return shoes;
}

namespace {

// Where the last line of the open file begins: just after its last newline before `size`, or 0.
// Reads backwards a block at a time, so a long last line costs no memory.
FileResult LastLineStart(const CDurableFile& file, std::uint64_t size, std::uint64_t& start) {
    constexpr std::size_t kBlock = 4096;
    std::string block;
    // The block ending at `end` is re-read each round, moving back 4096 bytes at a time. The
    // caller uses this only when the last byte is not a newline, so the first newline found ends
    // the line before the last one.
    for (std::uint64_t end = size; end > 0;) {
        const std::uint64_t from = end > kBlock ? end - kBlock : 0;
        if (FileResult read = file.ReadAt(from, static_cast<std::size_t>(end - from), block); !read)
            return read;
        if (const std::size_t newline = block.rfind('\n'); newline != std::string::npos) {
            start = from + newline + 1;
            return FileResult::Success();
        }
        end = from;
    }
    start = 0;
    return FileResult::Success();
}

// Gives a file that begins with the old header the new one, keeping every row: the only append
// that rewrites the whole file, through a temporary file and a rename.
FileResult UpgradeHeader(CDurableFile& file, const fs::path& path) {
    std::string text;
    if (FileResult read = file.ReadAll(text); !read) return read;
    const std::size_t newline = text.find('\n');
    std::string upgraded = kHistoryHeader;
    // Keeps everything from the first newline on, so the rows stay byte for byte the same. A file
    // holding only the header gets a newline added.
    upgraded += text.substr(newline == std::string::npos ? text.size() : newline);
    if (newline == std::string::npos) upgraded += '\n';
    if (FileResult written = WriteFileAtomically(path, upgraded); !written) return written;
    // The rename put a new file under the name, and the open descriptor still points at the
    // replaced one, so the file is opened again.
    return file.Open(path, false);
}

}  // namespace

std::optional<HistoryRow> LastHistoryRow(const fs::path& path) {
    // Read only: a history that is not there is not made here.
    std::ifstream file(path, std::ios::binary);
    // A missing or unreadable file yields nullopt; nothing is created.
    if (!file || !file.seekg(0, std::ios::end)) return std::nullopt;
    const std::streamoff size = file.tellg();
    if (size <= 0) return std::nullopt;
    // The last row and its newline fit in the last kMaxRowBytes + 2 bytes, and the newline
    // before it in one more.
    const std::streamoff from = std::max<std::streamoff>(0, size - kMaxRowBytes - 3);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    if (!file.seekg(from) || !file.read(tail.data(), static_cast<std::streamsize>(tail.size())))
        return std::nullopt;
    // Drops one trailing newline so that rfind finds the newline before the last row. For a
    // 1000-byte file the tail starts at 485 and holds 515 bytes.
    if (tail.back() == '\n') tail.pop_back();
    const std::size_t newline = tail.rfind('\n');
    // No newline in a tail that does not start the file means the last line is longer than any row
    // can be, so it is refused without parsing.
    if (newline == std::string::npos && from > 0) return std::nullopt;
    return ParseHistoryRow(
        std::string_view(tail).substr(newline == std::string::npos ? 0 : newline + 1));
}

FileResult AppendHistoryRow(const fs::path& path, const HistoryRow& row) {
    CDurableFile file;
    if (FileResult opened = file.Open(path, false); !opened) return opened;
    std::uint64_t size = 0;
    if (FileResult sized = file.Size(size); !sized) return sized;

    std::string bytes;
    if (size > 0) {
        std::string head;
        // Reads header length plus one bytes, because std::size counts the NUL. The old header
        // followed by a newline then matches exactly, while the new header, which has a comma
        // there, does not.
        if (FileResult read = file.ReadAt(0, std::size(kHistoryHeaderWithoutId), head); !read)
            return read;
        // The second test catches a file that is only the old header without its newline.
        if (head == std::string(kHistoryHeaderWithoutId) + '\n' ||
            (head.size() + 1 == std::size(kHistoryHeaderWithoutId) &&
             head == kHistoryHeaderWithoutId)) {
            if (FileResult upgraded = UpgradeHeader(file, path); !upgraded) return upgraded;
            // The upgrade changed the length, and the tail checks below need the new one.
            if (FileResult sized = file.Size(size); !sized) return sized;
        }
        std::string last;
        // size is above 0 here, so size - 1 is the last byte.
        if (FileResult read = file.ReadAt(size - 1, 1, last); !read) return read;
        if (last != "\n") {
            std::uint64_t start = 0;
            if (FileResult found = LastLineStart(file, size, start); !found) return found;
            std::string line;
            // A line longer than any row is not read at all; it is treated as half a line below.
            if (size - start <= kMaxRowBytes) {
                if (FileResult read =
                        file.ReadAt(start, static_cast<std::size_t>(size - start), line);
                    !read)
                    return read;
            }
            if (size - start <= kMaxRowBytes && (ParseHistoryRow(line) || IsHeader(line))) {
                // A whole row (or the header) that only lacks its newline: it is kept.
                bytes = "\n";
            } else {
                // Half a line: the whole file is kept aside before the line is cut.
                std::error_code ec;
                // The copy is made before the cut, so the cut bytes survive even if truncation
                // then fails.
                fs::copy_file(path, DamagedCopyName(path), ec);
                if (ec) return FileResult::Failure(path, ec.value());
                // Cutting at `start` leaves the file ending in a newline, or empty when `start` is
                // 0.
                if (FileResult cut = file.Truncate(start); !cut) return cut;
                size = start;
            }
        }
    }
    // A new file, or one cut down to nothing, gets the header before its first row.
    if (size == 0) bytes = std::string(kHistoryHeader) + '\n';
    bytes += FormatHistoryRow(row);
    bytes += '\n';
    // Append writes all bytes and then calls fdatasync, so success means the row is on the disk.
    return file.Append(bytes);
}
