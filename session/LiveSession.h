#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Settings.h"
#include "engine/ShoeEngine.h"
#include "engine/ShoeObserver.h"
#include "history/LiveShoe.h"
#include "platform/FileAccess.h"
#include "session/ShoeUndo.h"

// What a command of the session did, for the window to show.
struct SessionOutcome {
    bool changed = false;   // the record changed: the lines and the edits are shown afresh
    bool shoeOver = false;  // a hand was refused, or the command ended the shoe: say so
    bool returned = false;  // the player's shoe came back first, in place of a simulated one
    // Nothing changed: the history row of the shoe to be left could not be written (`file` says
    // why), so the shoe stays where it is, on the screen and in the journal.
    bool refused = false;
    int dropped = 0;  // a paste: letters after the end of the shoe, not entered
    FileResult file;  // the first write of the command that failed
};

// The live session beneath the window: the settings, the record on screen, and the player's shoe
// kept on the disk (journal, history, undo of whole-shoe changes).
//
// The record shows the player's shoe, or, after a random test or a search, a simulated shoe; the
// player's shoe then stays in the journal and comes back with ReturnToPlayer, or by itself with
// the next hand, Back, Clear, paste or undo, so that nothing is ever entered into a shoe that is
// not kept. Every command has written what it changed to the disk when it returns, and says what
// happened instead of calling back: the window shows the outcome afterwards.
class CLiveSession : private CShoeObserver {
public:
    // `folder` holds the journal, the history and the undo file; `clock` gives the times written
    // to the history (the system clock unless a test pins it).
    explicit CLiveSession(
        std::filesystem::path folder,
        std::function<std::time_t()> clock = [] { return std::time(nullptr); });
    ~CLiveSession() override;
    CLiveSession(const CLiveSession&) = delete;
    CLiveSession& operator=(const CLiveSession&) = delete;

    // The only in-memory copy of the eight settings; the record reads them at every use.
    ShoeSettings& Settings() { return m_settings; }
    // The record on screen. Its cells are what the window shows; commands go through the session.
    CShoeEngine& Shoe() { return m_shoe; }
    const CShoeEngine& Shoe() const { return m_shoe; }
    // Where the record's changes are told (the window); null for none.
    void SetView(CShoeObserver* view) { m_pView = view; }

    // --- start-up ---
    // Opens the journal in the folder. Until the shoe it holds is resumed or declined, nothing is
    // written, so it cannot be mixed with a new one. Fails with EWOULDBLOCK when another window
    // keeps the shoe; the session then keeps nothing on the disk.
    [[nodiscard]] FileResult Open();
    const std::filesystem::path& Folder() const { return m_live.Folder(); }
    std::filesystem::path JournalPath() const { return m_live.JournalPath(); }
    // Where Open put the copy of a damaged journal; empty when there was none.
    const std::filesystem::path& DamagedCopy() const { return m_live.DamagedCopy(); }
    // Hands of the journal's shoe while the question to resume it waits; 0 when none waits.
    int ResumableHands() const;
    // Brings the journal's shoe back into the record. When hands were entered before the answer,
    // that shoe is kept and the journal's is declined instead.
    SessionOutcome Resume();
    // The journal's shoe goes to the history, ended when its last command was written. When its
    // row cannot be written it is resumed instead (outcome `refused`), unless the record already
    // holds hands: then the journal is first copied aside.
    SessionOutcome Decline();
    // True while every command is kept in the journal.
    bool Journaling() const { return m_live.IsOpen() && !m_bPending; }

    // --- the player's commands ---
    SessionOutcome EnterHand(int side);
    SessionOutcome Back();
    SessionOutcome Clear();
    // Replaces the player's shoe with `letters` (Z, X, H), entered as if clicked: a hand that ends
    // the shoe says so, and the letters after it are dropped.
    SessionOutcome Paste(std::string_view letters);

    // --- simulated shoes and undo ---
    // Shows a random test's or a search's shoe: `letters` replayed under `settings` (which need
    // live only for the call), quietly. The player's shoe stays in the journal.
    void ShowSimulated(const ShoeSettings& settings, std::string_view letters);
    bool ShowingSimulated() const { return m_bSimulated; }
    // The player's shoe as replay letters, whichever shoe the record shows.
    std::string PlayerLetters() const { return m_bSimulated ? m_strPlayer : Letters(); }
    // Shows the player's shoe again in place of a simulated one.
    SessionOutcome ReturnToPlayer();
    // True when Undo has something to undo: a simulated shoe shown, or a Clear or paste that is
    // still the last change of the player's shoe (also from an earlier run).
    bool CanUndo() const;
    // Undoes the last whole-shoe change: returns from a simulated shoe, or brings back the shoe a
    // Clear or paste replaced.
    SessionOutcome Undo();
    // What Undo would do, for the menu: empty when it can do nothing.
    std::optional<ShoeUndo::Kind> UndoKind() const;

private:
    // CShoeObserver: the record's changes go on to the view; the end-of-shoe notice is kept for
    // the outcome of the command under way.
    void CellChanged(Grid grid, int index) override;
    void HandsChanged() override;
    void ShoeEnded() override { m_bOverNoticed = true; }

    // Replays `commands` (journal commands or letters) into the record without an end-of-shoe
    // notice.
    void Rebuild(std::string_view commands);
    // Before a command on the player's shoe: brings it back when a simulated one is shown.
    void ComeBack(SessionOutcome& outcome);
    // Leaves the player's shoe for `after` (a Clear: empty; a paste: the letters): writes its
    // history row, the undo record and the journal, in that order. False when the row could not
    // be written; the outcome then says so and nothing has changed.
    bool Leave(SessionOutcome& outcome, ShoeUndo::Kind kind, std::string_view after);
    std::string Letters() const { return m_shoe.ResultLetters(m_shoe.m_nHandCount); }
    std::filesystem::path UndoPath() const { return m_live.Folder() / kUndoFileName; }
    static void Note(SessionOutcome& outcome, const FileResult& result);

    ShoeSettings m_settings;
    CShoeEngine m_shoe{m_settings, this};
    CShoeObserver* m_pView = nullptr;
    CLiveShoe m_live;
    bool m_bPending = false;         // the journal's shoe waits for Resume or Decline
    bool m_bSimulated = false;       // the record shows a simulated shoe
    std::string m_strPlayer;         // the player's shoe while a simulated one is shown
    std::optional<ShoeUndo> m_undo;  // the last Clear or paste of the player's shoe
    bool m_bOverNoticed = false;     // the record sent its end-of-shoe notice during a command
};
