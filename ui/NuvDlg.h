#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "engine/Settings.h"
#include "engine/ShoeEngine.h"
#include "engine/ShoeObserver.h"
#include "session/LiveSession.h"
#include "sim/ParameterSearch.h"
#include "sim/ShoeGame.h"
#include "ui/Layout.h"
#include "ui/TestMoney.h"

class CPrompter;
class CRecordWnd;
class CResultsWnd;
class CRoadWnd;
class CSideWnd;
class QLockFile;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
struct RandomTrialResult;

// What the window takes from outside that a test pins down. Each left empty is the real thing.
struct WindowSeams {
    CPrompter* prompter = nullptr;  // message boxes and file dialogs; must outlive the window
    // Seed of each random test and search; the clock when empty.
    std::function<std::uint64_t()> seed;
    // Seconds per shoe for the search's time estimate; a short sample of this machine's speed
    // when empty.
    std::function<double(const ShoeSettings&)> secondsPerShoe;
    // Fresh shoes of the out-of-sample check after each search; kCheckShoes when empty.
    std::function<std::int64_t()> checkShoes;
};

// The real seams but for the message boxes.
inline WindowSeams SeamsOf(CPrompter* prompter) {
    WindowSeams seams;
    seams.prompter = prompter;
    return seams;
}

namespace Ui {
class CnuvDlg;
}

// The main window: the row of command buttons, the two grids of cells that show the shoe, the
// advice and status lines painted over the background picture, and the random-test row.
//
// The settings, the record and the player's shoe on the disk belong to the live session beneath
// it: the window passes each command on and shows what the session says happened. It observes
// the record: the record says which cell or area changed and the dialog repaints exactly that.
// NuvDlg.cpp holds the window, its painting and its commands; three larger concerns have files of
// their own: the parameter search (NuvDlgSearch.cpp), the menu of the extra windows and commands
// (NuvDlgMenu.cpp), and the whole-shoe commands (NuvDlgShoe.cpp: resume, copy, paste, undo).
class CnuvDlg : public QDialog, private CShoeObserver {
    Q_OBJECT

public:
    // Loads the settings, opens the player's shoe in the data folder and builds the window with an
    // empty shoe; the shoe the journal holds is offered once the window is shown.
    explicit CnuvDlg(QWidget* parent = nullptr, WindowSeams seams = {});
    CnuvDlg(QWidget* parent, CPrompter* prompter) : CnuvDlg(parent, SeamsOf(prompter)) {}
    ~CnuvDlg() override;

    // Exchange between the test row's edits and their members (m_editTestTimes, m_editTestShoes,
    // m_editTotalWin, m_editFirstLossRun in this order). With `saveAndValidate` the edits are read;
    // the first bad entry is reported, gets the focus back, and the call returns false (the edits
    // before it have been stored). Without it the members are written into the edits and the call
    // returns true.
    bool UpdateData(bool saveAndValidate = true);

    // Enter never closes the window (Escape and the close box do).
    void accept() override {}

    // --- data of the dialog ---
    const WindowSeams m_seams;
    CLiveSession m_session;            // the settings, the record, the player's shoe on disk
    ShoeSettings& m_settings;          // the session's settings
    CShoeEngine& m_shoe;               // the record on screen; this dialog observes it
    std::int32_t m_nTestTimes = 1;     // test runs (m_editTestTimes)
    std::int32_t m_nTestShoes = 1;     // shoes per test run (m_editTestShoes)
    std::int32_t m_nTotalWin = 0;      // units won by the last test (m_editTotalWin)
    std::int32_t m_nFirstLossRun = 0;  // first losing run (m_editFirstLossRun)
    QString m_strSnapshotPath;         // file chosen by the last Save
    const QRect m_rcAdvice = layout::kAdviceRect;
    const QRect m_rcStatus = layout::kStatusRect;

    // The cells on screen, one per cell record; advice slots 0..3 stay null.
    std::array<CRecordWnd*, CShoeEngine::kHands> m_pResultCell{};
    std::array<CRecordWnd*, CShoeEngine::kHands> m_pAdviceCell{};

public slots:
    void OnBanker();
    void OnPlayer();
    void OnTie();
    void OnBack();   // takes the last hand back by replaying the shoe without it
    void OnClear();  // starts a new shoe
    void OnNotes();
    void OnAbout();
    void RunRandomTest();     // m_btnRandomTest "随机测试"
    void OnSave();            // m_btnSave "保存(&S)": snapshot of the window
    void OnConfigure();       // m_btnConfigure "配置(&A)": the settings dialog
    void SearchParameters();  // the hidden m_btnSearch: the table limits are the radii
    void OnSearchDialog();    // menu item "寻找最优参数…": a dialog for the grid
    void OnTimer();           // the snapshot timer fired: write the picture
    // The header's menu button: opens the menu beneath it.
    void OnMenu();
    // Menu item "路单" (F2): opens or closes the road window.
    void ShowRoadWnd(bool show);
    // Menu item "测试结果": opens or closes the results window.
    void ShowResultsWnd(bool show);
    // Ctrl+C: the shoe's letters (Z, X, H) to the clipboard.
    void OnCopyShoe();
    // Ctrl+V: a shoe from the clipboard's letters, in place of the one in the record.
    void OnPasteShoe();
    // Run once after the window is first shown: reports a journal that cannot be kept, and offers
    // the shoe that the journal holds from the last run.
    void OfferResume();
    // Ctrl+Z: undoes the last whole-shoe change (a Clear, a paste, or a test's or search's shoe
    // shown in place of the player's).
    void OnUndo();
    // Menu item "回到我的牌靴": the player's shoe in place of a simulated one.
    void OnReturnToPlayer();
    // Menu item "随机测试：真实牌靴 (8副牌)": the random test and the search deal card shoes
    // instead of tossing a coin. Remembered between starts.
    void SetCardsGame(bool cards);
    // The submenu 语言 / Language: 中文 or English, stored for the next start.
    void AddLanguageMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Reopens the road window when it was left open.
    void showEvent(QShowEvent* event) override;

    CPrompter& Prompter() { return *m_pPrompter; }

private:
    // CShoeObserver: the record's changes, passed on by the session, mapped to what they repaint.
    // A cell: the cell, and for an advice cell the picture beneath it.
    void CellChanged(Grid grid, int index) override;
    // The hands: the advice and status lines, the test row's edits and the road window.
    void HandsChanged() override;

    // Shows what a command of the session did: the record afresh, a file that could not be
    // written (or, when the command was refused for it, `refusedText` and the reason), and the
    // end-of-shoe message last, once the command's files are on the disk.
    void ShowOutcome(const SessionOutcome& outcome, const QString& refusedText = {});
    // Reports a file of the player's shoe that could not be written, once until one succeeds.
    void FileTrouble(const FileResult& result);
    // "本局分析已结束！…": a hand was refused, or a command ended the shoe.
    void ShowShoeOver();
    // The menu's whole-shoe items and the simulated-shoe note follow the session.
    void UpdateShoeActions();

    // The record or the settings changed: both lines are painted afresh. Their text depends on
    // more than the engine reports as changed (the stop rules, the settings), so every command
    // that may change either ends here. Changed cells are repainted as the engine reports them.
    void RecordChanged();

    // The Banker, Player and Tie commands.
    void EnterHand(int side);
    // A Z/1, X/2, H/3 (also on the keypad) or Backspace key press while no edit has the focus:
    // the command it stands for. False for any other key.
    bool EnterKey(QKeyEvent* event);

    static std::uint64_t ClockSeed();
    static double SampleShoeSpeed(const ShoeSettings& settings);
    std::uint64_t NextSeed() const { return m_seams.seed ? m_seams.seed() : ClockSeed(); }
    // A search of the settings' centres with the test row's runs and shoes and the menu's game.
    SearchOptions WindowSearchOptions() const;
    // This machine's seconds per shoe, measured on a short sample.
    double SecondsPerShoe();
    // Runs the search `options` asks for and shows its result.
    void RunSearchOf(SearchOptions options);

    // Captures the client area at the screen's depth and writes it to m_strSnapshotPath.
    void WriteSnapshot();

    void OnInitDialog();
    // Builds the menu and the header button that opens it.
    void CreateMenu();
    // The record's results changed: the road window follows.
    void ResultsChanged();
    // Shows a side window in its place beside this one (see PlaceSideWindows).
    void ShowSideWnd(CSideWnd& wnd);
    // The results window, built when first needed.
    CResultsWnd& ResultsWnd();
    void SetButtonBitmaps();
    void CreateCells();
    // Shows a finished random test: its two results in the edits and its last shoe, replayed
    // under the settings it was played with, in the record.
    void ShowTestResult(const ShoeSettings& settings, std::uint64_t seed,
                        const RandomTrialResult& result);
    // The money line of the foot band: a card test's money, red for a loss, or nothing.
    void ShowMoney(const std::optional<TestMoney>& money);
    // The game the menu chose for the random test and the search.
    Game TestGame() const;

    // Sets the record's m_bSimulating for as long as a test or search runs, and clears it however
    // the run ends, so that a run that throws does not leave the window refusing every later one.
    class CSimulating {
    public:
        explicit CSimulating(CShoeEngine& shoe) : m_shoe(shoe) { m_shoe.m_bSimulating = 1; }
        ~CSimulating() { m_shoe.m_bSimulating = 0; }
        CSimulating(const CSimulating&) = delete;
        CSimulating& operator=(const CSimulating&) = delete;

    private:
        CShoeEngine& m_shoe;
    };

    std::unique_ptr<Ui::CnuvDlg> m_ui;
    CPrompter* m_pPrompter;
    QAction* m_actAbout = nullptr;       // the About entry of the context menu
    QMenu* m_pMenu = nullptr;            // the commands and windows beyond the adviser's own
    QPushButton* m_btnMenu = nullptr;    // opens m_pMenu, left of the Notes button
    QAction* m_actSearch = nullptr;      // "寻找最优参数…": the hidden button's search
    QAction* m_actRoads = nullptr;       // "路单": the road window, checked while it is open
    QAction* m_actCardsGame = nullptr;   // checked: the random test deals 8-deck card shoes
    QLabel* m_lblMoney = nullptr;        // the money of the last card test, in the foot band
    CRoadWnd* m_pRoadWnd = nullptr;      // made when first opened
    QAction* m_actCopy = nullptr;        // "复制牌靴" (Ctrl+C)
    QAction* m_actPaste = nullptr;       // "粘贴牌靴" (Ctrl+V)
    QTimer* m_pSnapshotTimer = nullptr;  // one-shot delay between Save and the capture
    // The results window and its menu item "测试结果", checked while the window is open.
    QAction* m_actResults = nullptr;
    CResultsWnd* m_pResultsWnd = nullptr;  // made with the first test or search, or when opened
    QAction* m_actUndo = nullptr;          // "撤销…" (Ctrl+Z), named after what it undoes
    QAction* m_actReturn = nullptr;        // "回到我的牌靴", while a simulated shoe is shown
    QLabel* m_lblSimulated = nullptr;      // says that the record shows a simulated shoe
    FileResult m_opened;                   // how opening the player's shoe went
    // Held while the window lives: which copy of the program this is, so that each further copy
    // opens a step away from the ones before it.
    std::unique_ptr<QLockFile> m_pCopyLock;
    bool m_bResumeOffered = false;     // OfferResume has been queued
    bool m_bFileTroubleShown = false;  // FileTrouble said so already
    QIcon m_hIcon;
    QPixmap m_bmpBack;
    QPixmap m_bmpBanker;
    QPixmap m_bmpPlayer;
    QPixmap m_bmpTie;
};
