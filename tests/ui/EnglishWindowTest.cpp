// The windows with the English translation installed, as a player who picked English sees them
// from the next start on; and the menu item that picks the language.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include "dialogs/Product.h"
#include "settings/ConfigDlg.h"
#include "settings/SettingsStore.h"
#include "sim/ParameterSearch.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/AboutDlg.h"
#include "ui/AppSetup.h"
#include "ui/ResultsWnd.h"
#include "ui/RoadWnd.h"
#include "ui/SearchDlg.h"
#include "ui/ShoeLines.h"

namespace {

void SaveShot(QWidget& window, const char* name) {
    const QDir dir(QStringLiteral(NUV_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
}

// English for the life of the object; Chinese, the tests' language, again after it.
class English {
public:
    English() : m_translator(InstallEnglish(*qApp)) {}
    ~English() {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }
    English(const English&) = delete;
    English& operator=(const English&) = delete;
    bool Loaded() const { return m_translator != nullptr; }

private:
    QTranslator* m_translator;
};

// The windows are built after the translator is installed, as at a start in English.
class EnglishWindow : public testing::Test {
protected:
    English english;
    FreshHive hive;
    CRecordingPrompter prompter;
    CTestSeams seams;
    CnuvDlg dlg{nullptr, seams.For(&prompter)};
};

TEST_F(EnglishWindow, MainWindowSpeaksEnglish) {
    ASSERT_TRUE(english.Loaded());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Baccarat Betting Adviser ") + kProductVersion);
    EXPECT_EQ(FindWidget<QPushButton>(dlg, "btnBanker")->toolTip(),
              QStringLiteral("Banker (key Z or 1, or keypad 1)"));
    EXPECT_EQ(FindWidget<QPushButton>(dlg, "m_btnConfigure")->text(), QStringLiteral("Setup(&A)"));
    EXPECT_EQ(FindWidget<QPushButton>(dlg, "btnMenu")->text(), QStringLiteral("Menu"));
    EXPECT_EQ(AdviceLine(dlg.m_shoe).text, QStringLiteral("Enter the first four hands"));
    for (const char h : std::string_view("BPBPBPPBBPB"))
        ClickButton(dlg, h == 'B' ? "btnBanker" : h == 'P' ? "btnPlayer" : "btnTie");
    // The twelfth hand is advised Banker 1, below the table minimum, so the bet is split.
    EXPECT_EQ(AdviceLine(dlg.m_shoe).text,
              QStringLiteral("Hand 12: bet Banker 1 (B: 300 P: 200 yuan)"));
    EXPECT_TRUE(StatusLine(dlg.m_shoe).text.contains(QStringLiteral(" OK yield ")))
        << StatusLine(dlg.m_shoe).text.toStdString();
    SaveShot(dlg, "english-1-main-window");

    // The other windows, for a look at the English in their fixed layouts.
    dlg.findChild<QAction*>(QStringLiteral("actRoads"))->trigger();
    auto* roads = dlg.findChild<CRoadWnd*>();
    ASSERT_NE(roads, nullptr);
    EXPECT_EQ(roads->windowTitle(), QStringLiteral("Roads"));
    SaveShot(*roads, "english-4-road-window");
    CAboutDlg about(&dlg);
    SaveShot(about, "english-5-about");
    CSearchDlg search(&dlg, SearchOptions{}, 0.001);
    SaveShot(search, "english-6-search-dialog");
}

TEST_F(EnglishWindow, ConfigDialogSpeaksEnglish) {
    CConfigDlg config(&dlg, &prompter);
    config.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&config));
    EXPECT_EQ(config.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(FindWidget<QLabel>(config, "stcWinStopMoneyLabel")->text(),
              QStringLiteral("Win-stop:"));
    EXPECT_EQ(FindWidget<QPushButton>(config, "btnCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(FindWidget<QPushButton>(config, "m_btnPlan")->text(), QStringLiteral("Plan 1"));
    SaveShot(config, "english-2-config-dialog");
}

TEST_F(EnglishWindow, ResultsWindowSpeaksEnglish) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.findChild<QAction*>(QStringLiteral("actCardsGame"))->trigger();
    FindWidget<QLineEdit>(dlg, "m_editTestTimes")->setText(QStringLiteral("2"));
    FindWidget<QLineEdit>(dlg, "m_editTestShoes")->setText(QStringLiteral("50"));
    dlg.RunRandomTest();
    auto* results = dlg.findChild<CResultsWnd*>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->windowTitle(), QStringLiteral("Test results"));
    auto* tabs = FindWidget<QTabWidget>(*results, "tabsResults");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Random test"));
    EXPECT_TRUE(
        FindWidget<QLabel>(*results, "lblTest")
            ->text()
            .startsWith(QStringLiteral("Random test: 2 times × 50 shoes, real shoes (8 decks)")));
    EXPECT_TRUE(
        FindWidget<QLabel>(dlg, "lblMoney")->text().startsWith(QStringLiteral("Real shoes: net ")));
    SaveShot(dlg, "english-8-card-test-money");
    SaveShot(*results, "english-3-results-window");

    // A small search: its page's heading, and the names the ranking file keeps in Chinese.
    const TempDir folder;
    SearchOptions o;
    o.winRadius = o.lossRadius = 1;
    o.shoes = 20;
    o.folder = folder.path();
    results->ShowSearch(o, RunSearch(ShoeSettings{}, o));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Best settings"));
    EXPECT_TRUE(FindWidget<QLabel>(*results, "lblSearch")
                    ->text()
                    .startsWith(QStringLiteral("Search for the best settings: win-stop 29 ± 1")));
    EXPECT_EQ(RankingFilePath(o).filename().string(), "最优参数记录表_292_29.ini");
    tabs->setCurrentIndex(1);
    SaveShot(*results, "english-7-results-search-page");
}

// The menu item stores the choice once, says in both languages that it applies at the next
// start, and a second click on the same language writes and says nothing.
TEST(LanguageMenu, StoresTheChoiceForTheNextStart) {
    const FreshHive hive;
    CRecordingPrompter prompter;
    CnuvDlg dlg(nullptr, &prompter);
    EXPECT_EQ(ReadExtraValue("Language"), std::nullopt);  // Chinese, and nothing written
    auto* chinese = dlg.findChild<QAction*>(QStringLiteral("actChinese"));
    auto* english = dlg.findChild<QAction*>(QStringLiteral("actEnglish"));
    ASSERT_TRUE(chinese && english);
    EXPECT_TRUE(chinese->isChecked());

    english->trigger();
    EXPECT_EQ(ReadExtraValue("Language"), 1);
    EXPECT_EQ(StoredLanguage(), UiLanguage::English);
    EXPECT_TRUE(english->isChecked());
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.contains(QStringLiteral("下次启动")));
    EXPECT_TRUE(prompter.Last().text.contains(QStringLiteral("next start")));

    english->trigger();
    EXPECT_EQ(prompter.Count(), 1u);

    chinese->trigger();
    EXPECT_EQ(ReadExtraValue("Language"), 0);
    EXPECT_EQ(prompter.Count(), 2u);

    // A new window shows the stored choice checked.
    WriteExtraValue("Language", 1);
    CnuvDlg again(nullptr, &prompter);
    EXPECT_TRUE(again.findChild<QAction*>(QStringLiteral("actEnglish"))->isChecked());
}

// A start with English stored installs the English translation and an English locale; a start
// with nothing stored stays Chinese.
TEST(LanguageAtStart, FollowsTheStoredValue) {
    for (const int stored : {-1, 0, 1}) {
        SCOPED_TRACE(stored);
        const FreshHive hive;
        if (stored >= 0) WriteExtraValue("Language", stored);
        const QList<QTranslator*> before = qApp->findChildren<QTranslator*>();
        SetUpApplication(*qApp);
        EXPECT_EQ(QCoreApplication::translate("CnuvDlg", "菜单"),
                  stored == 1 ? QStringLiteral("Menu") : QStringLiteral("菜单"));
        EXPECT_EQ(QLocale().language(), stored == 1 ? QLocale::English : QLocale::Chinese);
        // Back to the tests' own set-up: the translators this start added go again.
        for (QTranslator* added : qApp->findChildren<QTranslator*>()) {
            if (before.contains(added)) continue;
            QCoreApplication::removeTranslator(added);
            delete added;
        }
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }
}

}  // namespace
