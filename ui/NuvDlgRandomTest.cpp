// The random test of the strategy (button "随机测试").
#include "ui/NuvDlg.h"

#include <chrono>

#include <QLabel>

#include "dialogs/Prompter.h"
#include "dialogs/WaitCursor.h"
#include "sim/RandomTest.h"
#include "sim/ShoeRandom.h"
#include "ui/BackgroundWork.h"
#include "ui/ResultsWnd.h"

std::uint64_t CnuvDlg::ClockSeed() {
    return ::ClockSeed();
}

void CnuvDlg::RunRandomTest() {
    // While a test or search runs, its wait keeps the event loop turning: no second one starts.
    if (m_shoe.m_bSimulating) return;
    if (!UpdateData(true)) return;
    const ShoeSettings settings = m_settings;  // what the worker threads read
    const RandomTestOptions options{m_nTestTimes, m_nTestShoes, m_fnSeed(), 0, TestGame(), true};
    RandomTestResult result;
    {
        CSimulating simulating(m_shoe);
        UpdateData(false);
        CWaitCursor wait;
        RunInBackground(this, Prompter(), QStringLiteral("随机测试"),
                        QStringLiteral("正在测试%1次 %2靴……").arg(m_nTestTimes).arg(m_nTestShoes),
                        [&](const WorkProgress& progress) {
                            result = ::RunRandomTest(settings, options, progress);
                        });
        ShowTestResult(settings, options.seed, result);
    }
    // The results window always holds the last test; it comes up by itself for a test of more
    // than one shoe, where its figures say more than the edits.
    ResultsWnd().ShowTest(options, result);
    if (result.shoesPlayed > 1) ShowResultsWnd(true);

    if (result.cancelled) {
        Prompter().Message(this, QStringLiteral("随机测试"),
                           QStringLiteral("随机测试已取消，只测试了%1靴；累计赢分和开始输的次数"
                                          "是这些靴的结果。")
                               .arg(result.shoesPlayed),
                           CPrompter::Icon::None);
    }
}

void CnuvDlg::ShowTestResult(const ShoeSettings& settings, std::uint64_t seed,
                             const RandomTestResult& result) {
    m_nTotalWin = result.TotalWinShown();
    m_nFirstLossRun = static_cast<std::int32_t>(result.firstLossRun);  // at most the runs asked
    if (result.lastRun > 0) {
        // The window shows the last shoe played, exactly as it was played. m_bSimulating is set,
        // so its end brings no message.
        ShoeReplacedByTest();
        m_shoe.ReplayUnder(
            settings, ShoeLetters(result.game, settings, seed, result.lastRun, result.lastShoe));
    }
    // A card test's money, in yuan: the net over all its shoes with the 95% interval of that
    // total, and the commission paid. The coin game's money is just the score, so it shows none.
    QString money;
    if (result.game == Game::Cards && result.shoesPlayed > 0) {
        const CTestStats& st = result.stats;
        const Estimate perShoe = st.Yuan();
        const double shoes = static_cast<double>(st.Shoes());
        const auto yuan = [](double v) { return QString::number(v, 'f', 2); };
        money = QStringLiteral("真实牌靴：净赢 %1 元（95%：%2 至 %3），佣金 %4 元")
                    .arg(yuan(st.NetYuan()), yuan(perShoe.low * shoes), yuan(perShoe.high * shoes),
                         yuan(st.CommissionYuan()));
    }
    m_lblMoney->setText(money);
    RecordChanged();
    UpdateData(false);
}
