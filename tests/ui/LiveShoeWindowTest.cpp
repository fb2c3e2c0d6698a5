// The live shoe kept on disk as the window feeds it: the journal, the offer to resume it after a
// restart, the history, copy and paste, and the keys that enter hands.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "engine/ShoeEngine.h"
#include "history/LiveShoe.h"
#include "platform/UserFolders.h"
#include "sim/RandomTrial.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiTestSupport.h"
#include "ui/NuvDlg.h"

namespace {

namespace fs = std::filesystem;

// A shoe of 32 hands that ends on its fourth won cycle under the default settings.
constexpr const char* kEndingShoe = "ZXZXZXXZZXZZZXXXXZZHXXXXXXZZXZZX";

fs::path JournalPath() {
    return UserDataFolder() / CLiveShoe::kJournalName;
}

std::string Journal() {
    return ReadBytes(JournalPath());
}

HistoryText History() {
    return ParseHistory(ReadBytes(UserDataFolder() / CLiveShoe::kHistoryName));
}

void WriteJournal(const std::string& bytes) {
    fs::create_directories(UserDataFolder());
    WriteBytes(JournalPath(), bytes);
}

CShoeEngine Rebuilt(const ShoeSettings& settings, std::string_view commands) {
    CShoeEngine shoe(settings);
    shoe.ResetShoe();
    ApplyCommands(shoe, commands);
    return shoe;
}

// Runs the event loop until `done` holds or five seconds have passed.
template <typename F>
void WaitFor(F done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QTest::qWait(20);
}

// A window started on a journal written beforehand, shown, its first events run.
class LiveShoeWindow : public testing::Test {
protected:
    void Start(const std::string& journal) {
        WriteJournal(journal);
        dlg = std::make_unique<CnuvDlg>(nullptr, seams.For(&prompter));
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        // Shortcuts and mnemonics reach the active window only.
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        QCoreApplication::processEvents();
    }

    template <typename W>
    W* Find(const char* name) {
        return FindWidget<W>(*dlg, name);
    }
    void Click(const char* button) { ClickButton(*dlg, button); }
    void ClickHands(std::string_view letters) {
        for (const char c : letters)
            Click(c == 'Z' ? "btnBanker" : c == 'X' ? "btnPlayer" : "btnTie");
    }
    // A key pressed where the focus is, as the keyboard would.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dlg.get();
        QTest::keyClick(target, key, modifiers);
    }
    std::string Letters() const { return dlg->m_shoe.ResultLetters(dlg->m_shoe.m_nHandCount); }

    CRecordingPrompter prompter;
    CTestSeams seams;
    std::unique_ptr<CnuvDlg> dlg;
};

TEST_F(LiveShoeWindow, TheJournalGetsEveryCommandThatChangedTheRecord) {
    Start("");
    ClickHands("ZXH");
    Click("m_btnBack");
    ClickHands("Z");
    EXPECT_EQ(Journal(), "ZXH-Z");
    Click("btnClear");
    EXPECT_EQ(Journal(), "");
    ASSERT_EQ(History().rows.size(), 1u);
    EXPECT_EQ(History().rows[0].hands, "ZXZ");

    // A shoe that ends is in the history at once; the hand refused after it changes nothing,
    // and the Clear that follows writes no second row.
    ClickHands(kEndingShoe);
    ASSERT_TRUE(dlg->m_shoe.IsShoeOver());
    EXPECT_EQ(History().rows.size(), 2u);
    ClickHands("Z");
    EXPECT_EQ(Journal(), kEndingShoe);
    const HistoryRow row = History().rows[1];
    EXPECT_EQ(row.hands, kEndingShoe);
    EXPECT_EQ(row.settings, dlg->m_settings);
    EXPECT_EQ(row.score, dlg->m_shoe.m_nScore);
    EXPECT_EQ(row.yuan, dlg->m_shoe.WonAmount());
    EXPECT_GT(row.yuan, 0);
    Click("btnClear");
    EXPECT_EQ(History().rows.size(), 2u);
    EXPECT_EQ(Journal(), "");
}

TEST_F(LiveShoeWindow, YesBringsTheShoeBackExactly) {
    struct Case {
        const char* name;
        std::string journal;
    };
    const Case cases[] = {
        {"advice pending", "ZX/ZZXZXXZXZ-ZH"},
        {"ended", std::string("XX/") + kEndingShoe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        Start(c.journal);
        const CShoeEngine expected = Rebuilt(dlg->m_settings, c.journal);
        ASSERT_EQ(prompter.Count(), 1u) << "only the question, no end-of-shoe message";
        EXPECT_TRUE(prompter.Last().question);
        EXPECT_EQ(prompter.Last().text,
                  QString::asprintf("上次的牌靴还有%d手记录，是否恢复？", expected.m_nHandCount));
        ExpectSameRecord(dlg->m_shoe, expected);
        EXPECT_EQ(dlg->m_shoe.IsShoeOver(), CShoeEngine(expected).IsShoeOver());
        // The journal goes on from the resumed shoe.
        Click("m_btnBack");
        EXPECT_EQ(Rebuilt(dlg->m_settings, ParseJournal(Journal()).commands).m_nHandCount,
                  expected.m_nHandCount - 1);
        dlg.reset();
    }
}

TEST_F(LiveShoeWindow, NoStartsEmptyAndMovesTheShoeToTheHistory) {
    prompter.m_bYes = false;
    Start("ZXZZX-H");
    EXPECT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(dlg->m_shoe.m_nHandCount, 0);
    EXPECT_EQ(Journal(), "");
    ASSERT_EQ(History().rows.size(), 1u);
    EXPECT_EQ(History().rows[0].hands, "ZXZZH");
    dlg.reset();
    prompter.Clear();
    Start(Journal());
    EXPECT_EQ(prompter.Count(), 0u) << "asked once, never again";
}

TEST_F(LiveShoeWindow, NothingIsAskedWithoutAShoeOfHands) {
    for (const char* journal : {"", "ZZX/", "Z-", "ZX/Z-"}) {
        SCOPED_TRACE(journal);
        Start(journal);
        EXPECT_EQ(prompter.Count(), 0u);
        EXPECT_EQ(dlg->m_shoe.m_nHandCount, 0);
        dlg.reset();
    }
}

TEST_F(LiveShoeWindow, ADamagedJournalIsReportedSetAsideAndReadUpToTheDamage) {
    Start(std::string("ZXZ\0\0\0", 6));
    ASSERT_EQ(prompter.Count(), 2u);
    EXPECT_TRUE(prompter.At(0).text.startsWith(QStringLiteral("牌靴记录已损坏")));
    EXPECT_EQ(prompter.At(1).text, QStringLiteral("上次的牌靴还有3手记录，是否恢复？"));
    EXPECT_EQ(Letters(), "ZXZ");
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(UserDataFolder())) {
        if (entry.path().filename().string().starts_with("shoe.journal.damaged-")) {
            ++copies;
            EXPECT_EQ(ReadBytes(entry.path()), std::string("ZXZ\0\0\0", 6));
        }
    }
    EXPECT_EQ(copies, 1);
}

TEST_F(LiveShoeWindow, ASecondWindowSaysItKeepsNothingAndWritesNothing) {
    Start("");
    ClickHands("ZX");
    CRecordingPrompter secondPrompter;
    CnuvDlg second(nullptr, &secondPrompter);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    QCoreApplication::processEvents();
    ASSERT_EQ(secondPrompter.Count(), 1u);
    EXPECT_EQ(secondPrompter.Last().text,
              QStringLiteral("另一个窗口正在记录牌靴，这个窗口不保存牌靴记录。"));
    ClickButton(second, "btnTie");
    ClickButton(second, "btnClear");
    EXPECT_EQ(Journal(), "ZX");
}

TEST_F(LiveShoeWindow, KeysEnterHandsAndBackWhileNoEditHasTheFocus) {
    Start("");
    // A dialog a key opens (配置 is modal) is counted and closed, so a wrong key cannot hang the
    // run.
    int dialogsOpened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogsOpened;
            modal->reject();
        }
    });
    closer.start(20);

    // Each key says what its button's caption or tooltip says, and nothing else: the buttons'
    // mnemonic letters B, C, S and A need Alt, and plain they enter nothing.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* letters;  // the record after the key, from "Z"
        int saveAsked;        // Save As dialogs it asked for
        int dialogs;          // modal dialogs it opened
    };
    const Case cases[] = {
        {Qt::Key_Z, Qt::NoModifier, "ZZ", 0, 0},
        {Qt::Key_1, Qt::NoModifier, "ZZ", 0, 0},
        {Qt::Key_1, Qt::KeypadModifier, "ZZ", 0, 0},
        {Qt::Key_X, Qt::NoModifier, "ZX", 0, 0},
        {Qt::Key_2, Qt::NoModifier, "ZX", 0, 0},
        {Qt::Key_2, Qt::KeypadModifier, "ZX", 0, 0},
        {Qt::Key_H, Qt::NoModifier, "ZH", 0, 0},
        {Qt::Key_3, Qt::NoModifier, "ZH", 0, 0},
        {Qt::Key_3, Qt::KeypadModifier, "ZH", 0, 0},
        {Qt::Key_Backspace, Qt::NoModifier, "", 0, 0},
        // The old letters and the mnemonics' letters, plain: nothing.
        {Qt::Key_B, Qt::NoModifier, "Z", 0, 0},
        {Qt::Key_P, Qt::NoModifier, "Z", 0, 0},
        {Qt::Key_T, Qt::NoModifier, "Z", 0, 0},
        {Qt::Key_C, Qt::NoModifier, "Z", 0, 0},
        {Qt::Key_S, Qt::NoModifier, "Z", 0, 0},
        {Qt::Key_A, Qt::NoModifier, "Z", 0, 0},
        // With Alt they press their buttons.
        {Qt::Key_B, Qt::AltModifier, "", 0, 0},   // 回退(&B)
        {Qt::Key_C, Qt::AltModifier, "", 0, 0},   // 清除(&C)
        {Qt::Key_S, Qt::AltModifier, "Z", 1, 0},  // 保存(&S)
        {Qt::Key_A, Qt::AltModifier, "Z", 0, 1},  // 配置(&A)
        {Qt::Key_Z, Qt::ControlModifier, "Z", 0, 0},
        {Qt::Key_Q, Qt::NoModifier, "Z", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString() + " " +
                     std::to_string(static_cast<int>(c.modifiers)));
        Click("btnClear");
        ClickHands("Z");
        const int saveAsked = prompter.m_nSaveAsked;
        const int dialogs = dialogsOpened;
        Key(c.key, c.modifiers);
        // A mnemonic animates its button's click, which lands a moment later; a key that should
        // do nothing gets the same time to show a fault.
        const auto settled = [&] {
            return Letters() == c.letters && prompter.m_nSaveAsked - saveAsked == c.saveAsked &&
                   dialogsOpened - dialogs == c.dialogs;
        };
        if (c.modifiers & Qt::AltModifier)
            WaitFor(settled);
        else
            QTest::qWait(c.key == Qt::Key_A || c.key == Qt::Key_S ? 300 : 0);
        EXPECT_EQ(Letters(), c.letters);
        EXPECT_EQ(prompter.m_nSaveAsked - saveAsked, c.saveAsked);
        EXPECT_EQ(dialogsOpened - dialogs, c.dialogs);
        EXPECT_EQ(Journal(), ParseJournal(Journal()).commands);
        EXPECT_EQ(Rebuilt(dlg->m_settings, Journal()).m_nHandCount, dlg->m_shoe.m_nHandCount);
        // The focus stays in the main window for the next key.
        dlg->activateWindow();
        QCoreApplication::processEvents();
    }
    closer.stop();

    // In an edit the keys are typing.
    Click("btnClear");
    auto* runs = Find<QLineEdit>("m_editTestTimes");
    runs->setFocus();
    runs->selectAll();
    Key(Qt::Key_2);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_3);
    EXPECT_EQ(runs->text(), QStringLiteral("3"));
    EXPECT_EQ(dlg->m_shoe.m_nHandCount, 0);

    // A held key enters one hand.
    Find<QPushButton>("btnBanker")->setFocus();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"), true);
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    EXPECT_EQ(dlg->m_shoe.m_nHandCount, 0);

    // The tooltips name the keys of the table above.
    const struct {
        const char* button;
        const char* keys;
    } tips[] = {{"btnBanker", "Z 或 1，也可用小键盘 1"},
                {"btnPlayer", "X 或 2，也可用小键盘 2"},
                {"btnTie", "H 或 3，也可用小键盘 3"},
                {"m_btnBack", "Backspace 或 Alt+B"},
                {"btnClear", "Alt+C"},
                {"m_btnSave", "Alt+S"},
                {"m_btnConfigure", "Alt+A"}};
    for (const auto& t : tips) {
        SCOPED_TRACE(t.button);
        EXPECT_TRUE(Find<QPushButton>(t.button)->toolTip().contains(QString::fromUtf8(t.keys)))
            << Find<QPushButton>(t.button)->toolTip();
    }
}

TEST_F(LiveShoeWindow, CopyAndPasteCarryAShoeAsLetters) {
    Start("");
    QClipboard* clipboard = QGuiApplication::clipboard();
    ClickHands("ZXHZ");
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("ZXHZ"));

    // A bad character: named, and nothing changes.
    clipboard->setText(QStringLiteral("BPQT"));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.contains(QStringLiteral("第3个字符“Q”")))
        << prompter.Last().text;
    EXPECT_EQ(Letters(), "ZXHZ");

    // A shoe with hands is replaced only when the user agrees.
    clipboard->setText(QStringLiteral("bp T\nzxh"));
    prompter.m_bYes = false;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prompter.Last().text,
              QStringLiteral("当前牌靴已有4手记录，要用剪贴板里的6手替换它吗？"));
    EXPECT_TRUE(prompter.Last().defaultNo);  // Yes loses the shoe there is
    EXPECT_EQ(Letters(), "ZXHZ");
    prompter.m_bYes = true;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Letters(), "ZXHZXH");
    EXPECT_EQ(CurrentShoeCommands(Journal()), "ZXHZXH");
    ASSERT_EQ(History().rows.size(), 1u);
    EXPECT_EQ(History().rows[0].hands, "ZXHZ");

    // Letters past the end of the shoe are dropped, and said so: in the question before (with No
    // as its default), and after the end-of-shoe message. 80 letters, as a player pasted them.
    prompter.Clear();
    clipboard->setText(QString::fromLatin1(kEndingShoe) + QString(48, u'Z'));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Letters(), kEndingShoe);
    ASSERT_EQ(prompter.Count(), 3u);  // the question, the end of the shoe, the dropped hands
    EXPECT_EQ(prompter.At(0).text,
              QStringLiteral("当前牌靴已有6手记录，要用剪贴板里的80手替换它吗？\n\n"
                             "这一靴在第32手结束，后面的48手不会输入。"));
    EXPECT_TRUE(prompter.At(0).defaultNo);
    EXPECT_EQ(prompter.At(1).text, kEndOfShoeText);
    EXPECT_EQ(prompter.At(2).text, QStringLiteral("这一靴已经结束，剪贴板里还有48手没有输入。"));
    EXPECT_EQ(CurrentShoeCommands(Journal()), kEndingShoe);

    // In an edit, Ctrl+V pastes text into the edit.
    Click("btnClear");
    clipboard->setText(QStringLiteral("5"));
    auto* shoes = Find<QLineEdit>("m_editTestShoes");
    shoes->setFocus();
    shoes->selectAll();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shoes->text(), QStringLiteral("5"));
    EXPECT_EQ(dlg->m_shoe.m_nHandCount, 0);
}

// After a test the window shows its last shoe and says that it is a simulated one; the player's
// shoe stays in the journal, and the next command on the record brings it back first.
TEST_F(LiveShoeWindow, ATestShoeIsShownWhileThePlayersShoeIsKept) {
    Start("");
    seams.seed = std::uint64_t{7};
    ClickHands("ZXZZX");
    auto* note = Find<QLabel>("lblSimulated");
    EXPECT_FALSE(note->isVisible());
    Click("m_btnRandomTest");
    ASSERT_GT(dlg->m_shoe.m_nHandCount, 0);
    ASSERT_NE(Letters(), "ZXZZX");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("模拟牌靴")));
    EXPECT_EQ(Journal(), "ZXZZX");
    EXPECT_TRUE(History().rows.empty());
    // Back acts on the player's shoe.
    Click("m_btnBack");
    EXPECT_EQ(Letters(), "ZXZZ");
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(Rebuilt(dlg->m_settings, Journal()).ResultLetters(4), "ZXZZ");

    // Ctrl+Z undoes a test, then a Clear; the menu names what it undoes.
    auto* undo = dlg->findChild<QAction*>(QStringLiteral("actUndo"));
    Click("m_btnRandomTest");
    EXPECT_EQ(undo->text(), QStringLiteral("撤销测试（回到我的牌靴）"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Letters(), "ZXZZ");
    Click("btnClear");
    EXPECT_EQ(History().rows.size(), 1u);
    EXPECT_EQ(undo->text(), QStringLiteral("撤销清除"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Letters(), "ZXZZ");
    EXPECT_FALSE(undo->isEnabled());
}

// A Clear whose history row cannot be written (a folder or a pipe stands in its place) clears
// nothing and says why, in Chinese: the system's reason and the program's own alike.
TEST_F(LiveShoeWindow, AClearThatCannotKeepTheShoeIsRefused) {
    Start("");
    ClickHands("ZXZ");
    const fs::path history = UserDataFolder() / CLiveShoe::kHistoryName;
    struct Row {
        const char* entry;
        std::function<void()> plant;
        const char* reason;
    };
    const Row rows[] = {
        {"folder", [&] { fs::create_directories(history); }, "这是一个文件夹"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(history.c_str(), 0600), 0); }, "这不是一个普通文件"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        fs::remove_all(history);
        row.plant();
        const std::size_t before = prompter.Count();
        Click("btnClear");
        EXPECT_EQ(Letters(), "ZXZ");
        EXPECT_EQ(Journal(), "ZXZ");
        ASSERT_EQ(prompter.Count(), before + 1);
        const QString text = prompter.Last().text;
        EXPECT_TRUE(text.contains(QStringLiteral("这一靴没有清除"))) << text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.reason))) << text;
        EXPECT_FALSE(text.contains(QStringLiteral("regular"))) << text;
    }
}

// The real question box, pictured for a look by eye.
TEST(LiveShoeScreenshot, TheResumeQuestion) {
    WriteJournal("ZXZZXXZXZ");
    CnuvDlg dlg;
    QImage picture;
    QString text;
    QStringList buttons;
    CModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
        picture = box.grab().toImage();
        text = box.text();
        for (QAbstractButton* b : box.buttons()) buttons << b->text();
        box.button(QMessageBox::Yes)->click();
    });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Answered(), 20000);
    EXPECT_EQ(text, QStringLiteral("上次的牌靴还有9手记录，是否恢复？"));
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_EQ(dlg.m_shoe.m_nHandCount, 9);
    const QDir dir(QStringLiteral(NUV_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(dir.filePath(QStringLiteral("8-resume-question.png"))));
}

}  // namespace
