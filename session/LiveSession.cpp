#include "session/LiveSession.h"

#include <system_error>

#include "history/Journal.h"

namespace fs = std::filesystem;

namespace {

// Sets the record's m_bSimulating while it lives, so a rebuild brings no end-of-shoe notice, and
// puts back what it was (a test may be running around the rebuild).
class CQuiet {
public:
    explicit CQuiet(CShoeEngine& shoe) : m_shoe(shoe), m_saved(shoe.m_bSimulating) {
        m_shoe.m_bSimulating = 1;
    }
    ~CQuiet() { m_shoe.m_bSimulating = m_saved; }
    CQuiet(const CQuiet&) = delete;
    CQuiet& operator=(const CQuiet&) = delete;

private:
    CShoeEngine& m_shoe;
    int m_saved;
};

}  // namespace

CLiveSession::CLiveSession(fs::path folder, std::function<std::time_t()> clock)
    : m_live(std::move(folder), std::move(clock)) {
    m_shoe.ResetShoe();
}

CLiveSession::~CLiveSession() = default;

void CLiveSession::CellChanged(Grid grid, int index) {
    if (m_pView) m_pView->CellChanged(grid, index);
}

void CLiveSession::HandsChanged() {
    if (m_pView) m_pView->HandsChanged();
}

void CLiveSession::Note(SessionOutcome& outcome, const FileResult& result) {
    if (!result.ok() && outcome.file.ok()) outcome.file = result;
}

void CLiveSession::Rebuild(std::string_view commands) {
    CQuiet quiet(m_shoe);
    m_shoe.ResetShoe();
    ApplyCommands(m_shoe, commands);
}

// --- start-up ---

FileResult CLiveSession::Open() {
    FileResult opened = m_live.Open();
    if (!opened) return opened;
    CShoeEngine rebuilt(m_settings);
    rebuilt.ResetShoe();
    ApplyCommands(rebuilt, m_live.OpenedShoe());
    m_bPending = rebuilt.m_nHandCount > 0;
    m_undo = ReadShoeUndo(UndoPath());
    return opened;
}

int CLiveSession::ResumableHands() const {
    if (!m_bPending) return 0;
    CShoeEngine rebuilt(m_settings);
    rebuilt.ResetShoe();
    ApplyCommands(rebuilt, m_live.OpenedShoe());
    return rebuilt.m_nHandCount;
}

SessionOutcome CLiveSession::Resume() {
    if (!m_bPending) return {};
    SessionOutcome outcome;
    ComeBack(outcome);
    // A shoe begun in this window before the answer is the one kept.
    if (m_shoe.m_nHandCount > 0) return Decline();
    m_bPending = false;
    Rebuild(m_live.OpenedShoe());
    outcome.changed = true;
    return outcome;
}

SessionOutcome CLiveSession::Decline() {
    if (!m_bPending) return {};
    SessionOutcome outcome;
    ComeBack(outcome);
    CShoeEngine rebuilt(m_settings);
    rebuilt.ResetShoe();
    ApplyCommands(rebuilt, m_live.OpenedShoe());
    if (FileResult recorded = m_live.RecordShoe(rebuilt, m_live.OpenedTime()); !recorded) {
        outcome.refused = true;
        outcome.file = recorded;
        if (m_shoe.m_nHandCount == 0) {
            // Not in the history, so not to be dropped: it comes back instead.
            m_bPending = false;
            Rebuild(m_live.OpenedShoe());
            outcome.changed = true;
            return outcome;
        }
        // Hands entered before the answer take the journal; the old shoe is kept beside it.
        std::error_code ec;
        fs::copy_file(JournalPath(), AsideCopyName(JournalPath(), "unsaved"), ec);
    }
    m_bPending = false;
    Note(outcome, m_live.Replace(Letters()));
    Note(outcome, m_live.RecordIfOver(m_shoe));
    return outcome;
}

// --- the player's commands ---

void CLiveSession::ComeBack(SessionOutcome& outcome) {
    if (!m_bSimulated) return;
    const SessionOutcome back = ReturnToPlayer();
    outcome.returned = back.returned;
    outcome.changed = back.changed;
}

SessionOutcome CLiveSession::EnterHand(int side) {
    SessionOutcome outcome;
    ComeBack(outcome);
    m_bOverNoticed = false;
    const bool recorded = m_shoe.RecordHand(side) != 0;
    if (recorded && Journaling()) Note(outcome, m_live.HandEntered(m_shoe, side));
    outcome.changed = outcome.changed || recorded;
    outcome.shoeOver = m_bOverNoticed;
    return outcome;
}

SessionOutcome CLiveSession::Back() {
    SessionOutcome outcome;
    ComeBack(outcome);
    m_bOverNoticed = false;
    // The replay runs the hands through the pipeline again with the settings as they are now; a
    // replayed hand that ends the shoe says so, as a click would.
    if (m_shoe.Back()) {
        outcome.changed = true;
        if (Journaling()) Note(outcome, m_live.BackDone(m_shoe));
    }
    outcome.shoeOver = m_bOverNoticed;
    return outcome;
}

bool CLiveSession::Leave(SessionOutcome& outcome, ShoeUndo::Kind kind, std::string_view after) {
    const std::string before = Letters();
    if (before.empty()) {
        if (Journaling()) Note(outcome, m_live.Replace(after));
        return true;
    }
    if (Journaling()) {
        if (FileResult recorded = m_live.RecordShoe(m_shoe, m_live.Now()); !recorded) {
            outcome.refused = true;
            outcome.file = recorded;
            return false;
        }
    }
    m_undo = ShoeUndo{kind, before, m_live.Start(), m_live.Id(), std::string(after)};
    if (Journaling()) {
        // The undo record before the journal: a crash between them leaves both shoes on the disk.
        Note(outcome, WriteShoeUndo(UndoPath(), *m_undo));
        Note(outcome, m_live.Replace(after));
    }
    return true;
}

SessionOutcome CLiveSession::Clear() {
    SessionOutcome outcome;
    ComeBack(outcome);
    if (!Leave(outcome, ShoeUndo::Kind::Clear, {})) return outcome;
    m_shoe.ResetShoe();
    outcome.changed = true;
    return outcome;
}

SessionOutcome CLiveSession::Paste(std::string_view letters) {
    SessionOutcome outcome;
    ComeBack(outcome);
    // The shoe the letters make, worked out first: the journal and the undo record need it.
    CShoeEngine pasted(m_settings);
    pasted.Replay(letters);
    const std::string after = pasted.ResultLetters(pasted.m_nHandCount);
    if (!Leave(outcome, ShoeUndo::Kind::Paste, after)) return outcome;
    m_bOverNoticed = false;
    m_shoe.Replay(letters);
    outcome.changed = true;
    outcome.shoeOver = m_bOverNoticed;
    outcome.dropped = static_cast<int>(letters.size()) - m_shoe.m_nHandCount;
    if (Journaling()) Note(outcome, m_live.RecordIfOver(m_shoe));
    return outcome;
}

// --- simulated shoes and undo ---

void CLiveSession::ShowSimulated(const ShoeSettings& settings, std::string_view letters) {
    if (!m_bSimulated) {
        m_strPlayer = Letters();
        m_bSimulated = true;
    }
    CQuiet quiet(m_shoe);
    m_shoe.ReplayUnder(settings, letters);
}

SessionOutcome CLiveSession::ReturnToPlayer() {
    if (!m_bSimulated) return {};
    m_bSimulated = false;
    Rebuild(m_strPlayer);
    m_strPlayer.clear();
    SessionOutcome outcome;
    outcome.changed = true;
    outcome.returned = true;
    return outcome;
}

std::optional<ShoeUndo::Kind> CLiveSession::UndoKind() const {
    if (m_bSimulated || m_bPending || !m_undo || m_undo->after != Letters()) return std::nullopt;
    return m_undo->kind;
}

bool CLiveSession::CanUndo() const {
    return m_bSimulated || UndoKind().has_value();
}

SessionOutcome CLiveSession::Undo() {
    if (m_bSimulated) return ReturnToPlayer();
    if (!UndoKind()) return {};
    const ShoeUndo undo = *m_undo;
    SessionOutcome outcome;
    if (Journaling()) {
        // The undo file goes only once the journal holds the shoe again.
        Note(outcome, m_live.Restore(undo.before, undo.start, undo.id));
        if (outcome.file.ok()) {
            if (FileResult removed = RemoveFile(UndoPath()); !removed && removed.error != ENOENT)
                Note(outcome, removed);
        }
    }
    m_undo.reset();
    Rebuild(undo.before);
    outcome.changed = true;
    return outcome;
}
