#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "history/Journal.h"
#include "history/ShoeHistory.h"
#include "platform/FileAccess.h"

class CShoeEngine;

// The files of the player's shoe in one data folder: the journal of its commands, so that it can
// be rebuilt after a crash; the start file with its start time and identity; and the history of
// the shoes that ended or were cleared.
//
// The owner carries out each command on its engine first and then reports it here, with the
// engine as it is then; every report has reached the disk when it returns. A journal write that
// fails leaves the journal behind the record: the next report appends the record's whole shoe
// after a Clear command, so one failed write costs no more than that one command. Every journal
// write is one append, so a crash leaves the shoe before or after a command, never between.
class CLiveShoe {
public:
    static constexpr const char* kJournalName = "shoe.journal";
    static constexpr const char* kStartName = "shoe.start";  // start time and identity
    static constexpr const char* kHistoryName = "history.csv";

    // `clock` gives the times written to the history; the system clock unless a test pins it.
    explicit CLiveShoe(
        std::filesystem::path folder,
        std::function<std::time_t()> clock = [] { return std::time(nullptr); });

    // Makes the folder and opens the journal (see CShoeJournal::Open). Fails with EWOULDBLOCK when
    // another window keeps the shoe; nothing is kept then, and every report does nothing.
    [[nodiscard]] FileResult Open();
    bool IsOpen() const { return m_journal.IsOpen(); }
    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path JournalPath() const { return m_folder / kJournalName; }
    std::filesystem::path HistoryPath() const { return m_folder / kHistoryName; }

    // The commands of the shoe the journal held when it was opened (those after its last Clear).
    std::string_view OpenedShoe() const;
    // When the journal was last written before it was opened, as the history writes times.
    std::string OpenedTime() const;
    // Where Open put the copy of a damaged journal; empty when there was none.
    const std::filesystem::path& DamagedCopy() const { return m_journal.DamagedCopy(); }
    // Start time and identity of the live shoe; empty before its first hand.
    const std::string& Start() const { return m_strStart; }
    const std::string& Id() const { return m_strId; }
    std::string Now() const { return IsoLocalTime(m_clock()); }

    // A hand was entered and recorded (RecordHand returned 1); a hand that ended the shoe also
    // writes its history row.
    [[nodiscard]] FileResult HandEntered(CShoeEngine& shoe, int side);
    // Back took the last hand back.
    [[nodiscard]] FileResult BackDone(CShoeEngine& shoe);
    // Writes the history row of the shoe in `shoe`, which ended or is being left at `end`,
    // unless the history's last row already is this shoe as it stands. The journal is untouched:
    // a shoe whose row cannot be written stays the live shoe.
    [[nodiscard]] FileResult RecordShoe(CShoeEngine& shoe, std::string end);
    // The live shoe was left (its row written first): the journal starts afresh with an empty
    // shoe, or, with `letters`, with the shoe those hands make (a paste), in one write.
    [[nodiscard]] FileResult Replace(std::string_view letters = {});
    // Puts back a shoe that was left: its letters, start time and identity.
    [[nodiscard]] FileResult Restore(std::string_view letters, const std::string& start,
                                     const std::string& id);
    // Writes the history row of the shoe in `shoe` if it is over.
    [[nodiscard]] FileResult RecordIfOver(CShoeEngine& shoe);

private:
    // Appends `commands`, or, when an earlier write failed, the record's whole shoe `letters`
    // after a Clear.
    FileResult Write(std::string_view commands, std::string_view letters);
    void StartShoe();
    void WriteStartFile() const;

    std::filesystem::path m_folder;
    std::function<std::time_t()> m_clock;
    CShoeJournal m_journal;
    bool m_bBehind = false;   // a write failed: the journal no longer rebuilds the record
    std::string m_strStart;   // start time of the live shoe; empty before its first hand
    std::string m_strId;      // its identity; empty before its first hand
    std::string m_strLastId;  // identity and hands of the last row in the history
    std::string m_strLastHands;
};
