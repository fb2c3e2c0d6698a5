#include "history/LiveShoe.h"

#include <chrono>
#include <system_error>

#include "engine/ShoeEngine.h"
#include "engine/Side.h"

namespace fs = std::filesystem;

namespace {

std::time_t ToTimeT(fs::file_time_type time) {
    using namespace std::chrono;
    return system_clock::to_time_t(
        time_point_cast<system_clock::duration>(file_clock::to_sys(time)));
}

}  // namespace

CLiveShoe::CLiveShoe(fs::path folder, std::function<std::time_t()> clock)
    : m_folder(std::move(folder)), m_clock(std::move(clock)) {}

FileResult CLiveShoe::Open() {
    if (m_folder.empty())
        return FileResult::Failure(m_folder, ENOENT, std::string(file_reason::kNoHomeFolder));
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec) return FileResult::Failure(m_folder, ec.value());
    if (FileResult opened = m_journal.Open(JournalPath()); !opened) return opened;

    // The last row tells whether the journal's shoe is in the history already (it had ended).
    if (const std::optional<HistoryRow> last = LastHistoryRow(HistoryPath())) {
        m_strLastId = last->id.empty() ? "start:" + last->start : last->id;
        m_strLastHands = last->hands;
    }

    m_strStart.clear();
    m_strId.clear();
    if (!OpenedShoe().empty()) {
        // The start file holds two lines, the start time and the identity. One that went missing
        // or is damaged is made again: the journal's last change is the best start time left,
        // and the shoe keeps the new identity from now on.
        std::string text;
        if (ReadWholeFile(m_folder / kStartName, text)) {
            const std::size_t newline = text.find('\n');
            const std::string start = text.substr(0, newline);
            const std::string id =
                newline == std::string::npos ? std::string() : text.substr(newline + 1);
            if (IsIsoTime(start)) m_strStart = start;
            if (!id.empty() && id.back() == '\n' && IsShoeId(id.substr(0, id.size() - 1)))
                m_strId = id.substr(0, id.size() - 1);
        }
        if (m_strStart.empty() || m_strId.empty()) {
            if (m_strStart.empty()) m_strStart = OpenedTime();
            if (m_strId.empty()) m_strId = NewShoeId();
            WriteStartFile();
        }
    }
    return FileResult::Success();
}

std::string_view CLiveShoe::OpenedShoe() const {
    return CurrentShoeCommands(m_journal.Text().commands);
}

std::string CLiveShoe::OpenedTime() const {
    return IsoLocalTime(ToTimeT(m_journal.OpenedWriteTime()));
}

void CLiveShoe::WriteStartFile() const {
    // Not waited for: only the history's start and identity columns depend on it, and a start
    // file that is missing or cut short is made again when the journal is opened.
    (void)WriteFileAtomically(m_folder / kStartName, m_strStart + '\n' + m_strId + '\n');
}

void CLiveShoe::StartShoe() {
    if (!m_strStart.empty()) return;
    m_strStart = Now();
    m_strId = NewShoeId();
    WriteStartFile();
}

FileResult CLiveShoe::Write(std::string_view commands, std::string_view letters) {
    FileResult written =
        m_bBehind ? m_journal.Append("/" + std::string(letters)) : m_journal.Append(commands);
    m_bBehind = !written.ok();
    return written;
}

FileResult CLiveShoe::HandEntered(CShoeEngine& shoe, int side) {
    if (!IsOpen()) return FileResult::Success();
    StartShoe();
    const char letter = ReplayLetter(side);
    FileResult written = Write(std::string_view(&letter, 1), shoe.ResultLetters(shoe.m_nHandCount));
    FileResult recorded = RecordIfOver(shoe);
    return written.ok() ? recorded : written;
}

FileResult CLiveShoe::BackDone(CShoeEngine& shoe) {
    if (!IsOpen()) return FileResult::Success();
    FileResult written = Write("-", shoe.ResultLetters(shoe.m_nHandCount));
    // With stricter settings than when the hands were entered, the replay may end the shoe.
    FileResult recorded = RecordIfOver(shoe);
    return written.ok() ? recorded : written;
}

FileResult CLiveShoe::RecordShoe(CShoeEngine& shoe, std::string end) {
    if (!IsOpen() || shoe.m_nHandCount == 0) return FileResult::Success();
    StartShoe();
    HistoryRow row = RowOfShoe(shoe, m_strStart, std::move(end), m_strId);
    if (row.id == m_strLastId && row.hands == m_strLastHands) return FileResult::Success();
    FileResult appended = AppendHistoryRow(HistoryPath(), row);
    if (appended) {
        m_strLastId = row.id;
        m_strLastHands = row.hands;
    }
    return appended;
}

FileResult CLiveShoe::Replace(std::string_view letters) {
    if (!IsOpen()) return FileResult::Success();
    m_strStart.clear();
    m_strId.clear();
    std::error_code ec;
    fs::remove(m_folder / kStartName, ec);
    if (!letters.empty()) StartShoe();
    // One append carries the Clear and the new shoe. An empty shoe then lets the journal be cut
    // back to nothing: before and after the cut it holds an empty shoe.
    FileResult written = m_journal.Append("/" + std::string(letters));
    if (written && letters.empty()) written = m_journal.Rewrite("");
    m_bBehind = !written.ok();
    return written;
}

FileResult CLiveShoe::Restore(std::string_view letters, const std::string& start,
                              const std::string& id) {
    if (!IsOpen()) return FileResult::Success();
    m_strStart = start.empty() ? Now() : start;
    m_strId = id.empty() ? NewShoeId() : id;
    WriteStartFile();
    FileResult written = m_journal.Append("/" + std::string(letters));
    m_bBehind = !written.ok();
    return written;
}

FileResult CLiveShoe::RecordIfOver(CShoeEngine& shoe) {
    if (shoe.m_nHandCount == 0 || !shoe.IsShoeOver()) return FileResult::Success();
    return RecordShoe(shoe, Now());
}
