#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "engine/Side.h"
#include "session/LiveSession.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::time_t kStartTime = 1772370000;

// A session over a data folder in a temporary folder, with a clock that ticks a minute per
// reading unless a test stops it.
class LiveSessionTest : public testing::Test {
protected:
    LiveSessionTest() { session = Open(); }

    std::unique_ptr<CLiveSession> Open() {
        session.reset();  // the journal's lock goes with the old session
        auto opened = std::make_unique<CLiveSession>(dir.path() / "data",
                                                     [this] { return m_time += m_tick; });
        opened->Settings().m_nWinStopMoney = 3;  // short shoes
        EXPECT_TRUE(opened->Open());
        return opened;
    }

    // Carries out `commands` as the window's buttons do: Z, X, H, '-' Back, '/' Clear, 'U' undo,
    // 'S' a simulated shoe shown, 'R' back to the player's shoe. Every write must succeed.
    void Run(std::string_view commands) {
        for (const char c : commands) {
            SessionOutcome outcome;
            if (c == '-') {
                outcome = session->Back();
            } else if (c == '/') {
                outcome = session->Clear();
            } else if (c == 'U') {
                outcome = session->Undo();
            } else if (c == 'S') {
                session->ShowSimulated(ShoeSettings{}, kSimulated);
            } else if (c == 'R') {
                outcome = session->ReturnToPlayer();
            } else {
                outcome = session->EnterHand(SideOfReplayLetter(c));
            }
            EXPECT_TRUE(outcome.file) << outcome.file.path << ": " << outcome.file.reason;
            EXPECT_FALSE(outcome.refused);
        }
    }

    std::string Shown() const {
        return session->Shoe().ResultLetters(session->Shoe().m_nHandCount);
    }
    std::string Journal() { return ReadBytes(dir / "data/shoe.journal"); }
    HistoryText History() { return ParseHistory(ReadBytes(dir / "data/history.csv")); }
    // The player's shoe that the journal would resume.
    std::string Journaled() {
        CShoeEngine rebuilt(session->Settings());
        rebuilt.ResetShoe();
        ApplyCommands(rebuilt, CurrentShoeCommands(ParseJournal(Journal()).commands));
        return rebuilt.ResultLetters(rebuilt.m_nHandCount);
    }

    static constexpr std::string_view kSimulated = "ZXXZZXZXZXXXZZ";
    TempDir dir;
    std::time_t m_time = kStartTime;
    std::time_t m_tick = 60;
    std::unique_ptr<CLiveSession> session;
};

TEST_F(LiveSessionTest, TheJournalFollowsThePlayersShoeAfterEveryCommand) {
    const std::string script = "ZXZZH-XZ--S-ZSRZ/UXS/UZ";
    for (std::size_t i = 0; i < script.size(); ++i) {
        Run(script.substr(i, 1));
        SCOPED_TRACE("after command " + std::to_string(i) + " of " + script);
        EXPECT_EQ(Journaled(), session->PlayerLetters());
        if (!session->ShowingSimulated()) {
            EXPECT_EQ(session->PlayerLetters(), Shown());
        }
    }
}

TEST_F(LiveSessionTest, ClearWritesTheShoeToTheHistoryAndEmptiesTheJournal) {
    Run("ZXZX");
    const std::string hands = Shown();
    Run("/");
    EXPECT_EQ(Journal(), "");
    const HistoryText history = History();
    ASSERT_EQ(history.rows.size(), 1u);
    EXPECT_EQ(history.rows[0].hands, hands);
    EXPECT_EQ(history.rows[0].start, IsoLocalTime(kStartTime + 60));  // the first hand's time
    EXPECT_TRUE(IsShoeId(history.rows[0].id));
    Run("/");  // an empty shoe leaves no row
    EXPECT_EQ(History().rows.size(), 1u);
}

TEST_F(LiveSessionTest, AShoeThatEndsIsWrittenOnceEvenWhenClearedLater) {
    Run("ZZZZZZZZZZZZZZZZZZZZ");
    ASSERT_TRUE(session->Shoe().IsShoeOver());
    EXPECT_EQ(History().rows.size(), 1u);
    session = Open();  // a restart does not forget that the shoe is in the history
    EXPECT_EQ(session->Resume().changed, true);
    Run("/");
    EXPECT_EQ(History().rows.size(), 1u);
}

TEST_F(LiveSessionTest, AShoeReopenedWithBackOrUndoKeepsItsIdentity) {
    Run("ZZZZZZZZZZZZZZZZZZZZ");
    ASSERT_TRUE(session->Shoe().IsShoeOver());
    Run("-X/U");  // reopened, cleared, brought back
    Run("ZZZZZZZZZZZZZZZZZZZZ");
    const std::string hands = Shown();
    Run("/");
    const HistoryText history = History();
    EXPECT_EQ(history.rows.size(), 3u);
    const auto shoes = HistoryShoes(history.rows);
    ASSERT_EQ(shoes.size(), 1u);
    EXPECT_EQ(shoes[0].hands, hands);
}

TEST_F(LiveSessionTest, ShoesClearedWithinOneSecondAreThreeShoes) {
    m_tick = 0;
    Run("ZX/XZ/ZZ/");
    EXPECT_EQ(HistoryShoes(History().rows).size(), 3u);
}

TEST_F(LiveSessionTest, AReopenedJournalOffersItsShoeWithItsStartTime) {
    Run("ZX/XZH-");
    const std::string start = IsoLocalTime(kStartTime + 3 * 60);
    session = Open();
    EXPECT_EQ(session->ResumableHands(), 2);
    EXPECT_FALSE(session->Journaling());  // nothing is written before the answer
    // Declined: into the history, with the start time of its first hand and the journal's time.
    const SessionOutcome declined = session->Decline();
    EXPECT_TRUE(declined.file);
    EXPECT_EQ(Journal(), "");
    const HistoryText history = History();
    ASSERT_EQ(history.rows.size(), 2u);
    EXPECT_EQ(history.rows[1].hands, "XZ");
    EXPECT_EQ(history.rows[1].start, start);
    EXPECT_FALSE(history.rows[1].end.empty());
    EXPECT_EQ(session->ResumableHands(), 0);
}

TEST_F(LiveSessionTest, AHandEnteredBeforeTheAnswerKeepsItsShoe) {
    Run("ZXZ");
    session = Open();
    EXPECT_TRUE(session->EnterHand(SIDE_PLAYER).changed);
    session->Resume();  // the shoe begun here is kept; the old one goes to the history
    EXPECT_EQ(Shown(), "X");
    EXPECT_EQ(Journaled(), "X");
    ASSERT_EQ(History().rows.size(), 1u);
    EXPECT_EQ(History().rows[0].hands, "ZXZ");
}

TEST_F(LiveSessionTest, ASecondOwnerKeepsNothing) {
    Run("ZX");
    CLiveSession second(dir.path() / "data");
    EXPECT_EQ(second.Open().error, EWOULDBLOCK);
    EXPECT_FALSE(second.Journaling());
    EXPECT_TRUE(second.EnterHand(SIDE_TIE).file);
    EXPECT_EQ(Journal(), "ZX");
}

// After a random test or search the window shows the simulated shoe; the player's shoe stays in
// the journal, and every command on the player's shoe brings it back first.
TEST_F(LiveSessionTest, ASimulatedShoeNeverTakesThePlayersPlace) {
    Run("ZXZ");
    session->ShowSimulated(ShoeSettings{}, kSimulated);
    EXPECT_TRUE(session->ShowingSimulated());
    EXPECT_EQ(Shown(), kSimulated);
    EXPECT_EQ(Journaled(), "ZXZ");
    EXPECT_TRUE(History().rows.empty());

    struct Case {
        const char* name;
        std::function<SessionOutcome(CLiveSession&)> command;
        std::string player;  // the player's shoe after the command
    };
    const Case cases[] = {
        {"a hand", [](CLiveSession& s) { return s.EnterHand(SIDE_PLAYER); }, "ZXZX"},
        {"Back", [](CLiveSession& s) { return s.Back(); }, "ZX"},
        {"Clear", [](CLiveSession& s) { return s.Clear(); }, ""},
        {"undo", [](CLiveSession& s) { return s.Undo(); }, "ZXZ"},
        {"return", [](CLiveSession& s) { return s.ReturnToPlayer(); }, "ZXZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)session->Paste("ZXZ");
        session->ShowSimulated(ShoeSettings{}, kSimulated);
        const SessionOutcome outcome = c.command(*session);
        EXPECT_TRUE(outcome.returned);
        EXPECT_TRUE(outcome.changed);
        EXPECT_FALSE(session->ShowingSimulated());
        EXPECT_EQ(Shown(), c.player);
        EXPECT_EQ(Journaled(), c.player);
    }
}

TEST_F(LiveSessionTest, AKillAfterATestResumesThePlayersShoe) {
    Run("ZXZZ");
    session->ShowSimulated(ShoeSettings{}, kSimulated);
    session = Open();  // as after a kill: the new session reads what the disk holds
    EXPECT_EQ(session->ResumableHands(), 4);
    (void)session->Resume();
    EXPECT_EQ(Shown(), "ZXZZ");
}

TEST_F(LiveSessionTest, ClearAndPasteAreUndoneInOneStepAlsoAfterARestart) {
    Run("ZXZX");
    Run("/");
    EXPECT_EQ(session->UndoKind(), ShoeUndo::Kind::Clear);
    session = Open();
    EXPECT_EQ(session->UndoKind(), ShoeUndo::Kind::Clear);
    Run("U");
    EXPECT_EQ(Shown(), "ZXZX");
    EXPECT_EQ(Journaled(), "ZXZX");
    EXPECT_FALSE(session->CanUndo());
    // A paste: undone to the shoe before it.
    const SessionOutcome pasted = session->Paste("XXH");
    EXPECT_TRUE(pasted.changed);
    EXPECT_EQ(Shown(), "XXH");
    EXPECT_EQ(session->UndoKind(), ShoeUndo::Kind::Paste);
    session = Open();
    (void)session->Resume();
    Run("U");
    EXPECT_EQ(Shown(), "ZXZX");
    // A hand after the change: the undo no longer applies.
    Run("/Z");
    EXPECT_FALSE(session->CanUndo());
    Run("-");
    EXPECT_TRUE(session->CanUndo());
}

TEST_F(LiveSessionTest, APasteThatEndsTheShoeSaysSoAndDropsTheRest) {
    const SessionOutcome outcome = session->Paste(std::string(30, 'Z'));
    EXPECT_TRUE(outcome.shoeOver);
    EXPECT_GT(outcome.dropped, 0);
    EXPECT_EQ(outcome.dropped + session->Shoe().m_nHandCount, 30);
    EXPECT_EQ(Journaled(), Shown());
    EXPECT_EQ(History().rows.size(), 1u);  // it ended: its row is written
}

// Faults at the file layer: the history cannot take the row. The shoe stays where it is, on the
// screen and in the journal, and the outcome says why.
TEST_F(LiveSessionTest, AShoeWhoseRowCannotBeWrittenIsNotLeft) {
    Run("ZXZX");
    std::filesystem::create_directory(dir / "data/history.csv");  // a folder in its place
    for (const char* what : {"Clear", "paste"}) {
        SCOPED_TRACE(what);
        const SessionOutcome outcome = what[0] == 'C' ? session->Clear() : session->Paste("XX");
        EXPECT_TRUE(outcome.refused);
        EXPECT_FALSE(outcome.file);
        EXPECT_NE(outcome.file.path.find("history.csv"), std::string::npos);
        EXPECT_EQ(Shown(), "ZXZX");
        EXPECT_EQ(Journaled(), "ZXZX");
    }
    // Declining the shoe at the next start: it is resumed instead.
    session = Open();
    const SessionOutcome declined = session->Decline();
    EXPECT_TRUE(declined.refused);
    EXPECT_EQ(Shown(), "ZXZX");
    EXPECT_TRUE(session->Journaling());
    Run("X");
    EXPECT_EQ(Journaled(), "ZXZXX");
}

// A full disk, as the file-size limit gives it: the Clear is refused while the history cannot
// grow, and a journal write that failed is made good by the next command that can be written.
TEST_F(LiveSessionTest, AFullDiskLosesNothing) {
    Run("ZX");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const SessionOutcome hand = session->EnterHand(SIDE_TIE);
    const SessionOutcome cleared = session->Clear();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(hand.file);
    EXPECT_TRUE(cleared.refused);
    EXPECT_EQ(Shown(), "ZXH");
    EXPECT_EQ(Journal(), "ZX");
    Run("Z");
    EXPECT_EQ(Journaled(), "ZXHZ");
    Run("-");
    EXPECT_EQ(Journaled(), "ZXH");
    session = Open();
    EXPECT_EQ(session->ResumableHands(), 3);
}

}  // namespace
