// The parameter search behind the hidden button "寻找最优参数".
#include "ui/NuvDlg.h"

#include <filesystem>
#include <system_error>

#include "dialogs/Prompter.h"
#include "dialogs/ReasonText.h"
#include "dialogs/WaitCursor.h"
#include "platform/UserFolders.h"
#include "sim/ParameterSearch.h"
#include "sim/ShoeSpeed.h"
#include "ui/BackgroundWork.h"
#include "ui/ResultsWnd.h"
#include "ui/SearchDlg.h"
#include "ui/SearchTexts.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

double CnuvDlg::SampleShoeSpeed(const ShoeSettings& settings) {
    return MeasureSecondsPerShoe(settings);
}

SearchOptions CnuvDlg::WindowSearchOptions() const {
    SearchOptions options;
    options.win = m_settings.m_nWinStopMoney;
    options.loss = m_settings.m_nLossStopMoney;
    options.runs = m_nTestTimes;
    options.shoes = m_nTestShoes;
    options.game = TestGame();
    options.folder = UserDataFolder();
    // The ranked pairs are tested again on fresh shoes.
    options.checkShoes = m_seams.checkShoes ? m_seams.checkShoes() : kCheckShoes;
    return options;
}

double CnuvDlg::SecondsPerShoe() {
    // The estimate times a short sample of shoes first: the traditional 0.05 seconds per shoe is
    // some hundred thousand times too slow and would make every search look impossible.
    CWaitCursor wait;
    return m_seams.secondsPerShoe ? m_seams.secondsPerShoe(m_settings)
                                  : SampleShoeSpeed(m_settings);
}

void CnuvDlg::SearchParameters() {
    if (m_shoe.m_bSimulating) return;  // a test or search is already running
    if (!UpdateData(true)) return;
    SearchOptions options = WindowSearchOptions();
    // The hidden button has no fields for the radii: the table limits serve as them, as they
    // always have. The menu's dialog asks for them instead.
    options.winRadius = m_settings.m_nXXLimitMoney;
    options.lossRadius = m_settings.m_nSXLimitMoney;
    const double secondsPerShoe = SecondsPerShoe();
    if (!Prompter().Confirm(this, tr("寻找最优参数"),
                            SearchQuestionText(options, EstimateSearch(options, secondsPerShoe)))) {
        return;
    }
    RunSearchOf(options);
}

void CnuvDlg::OnSearchDialog() {
    if (m_shoe.m_bSimulating) return;
    if (!UpdateData(true)) return;
    const double secondsPerShoe = SecondsPerShoe();
    CSearchDlg dlg(this, WindowSearchOptions(), secondsPerShoe);
    if (dlg.exec() != QDialog::Accepted) return;
    RunSearchOf(dlg.Options());
}

void CnuvDlg::RunSearchOf(SearchOptions options) {
    // The search tests each grid point on copies of the settings: the window's own members, and
    // the hive, never change.
    const ShoeSettings base = m_settings;
    options.seed = NextSeed();

    SearchResult result;
    FileResult folderError;
    {
        CSimulating simulating(m_shoe);
        UpdateData(false);
        CWaitCursor wait;
        std::error_code ec;
        fs::create_directories(options.folder, ec);
        if (ec) folderError = FileResult::Failure(options.folder, ec.value());
        RunInBackground(
            this, Prompter(), tr("寻找最优参数"), tr("正在寻找最优参数……"),
            [&](const WorkProgress& progress) { result = RunSearch(base, options, progress); });
        if (result.pointsDone > 0) {
            ShoeSettings last = base;
            last.m_nWinStopMoney = result.lastWin;
            last.m_nLossStopMoney = result.lastLoss;
            ShowTestResult(last, options.seed, result.lastTest);
        }
    }
    if (result.pointsDone > 0) {
        ResultsWnd().ShowSearch(options, result);
        ShowResultsWnd(true);
    }

    // A missing folder explains a failed write better than the write itself.
    const FileResult& failure = !folderError.ok() ? folderError : result.fileError;
    if (!failure.ok()) {
        Prompter().Message(
            this, tr("寻找最优参数"),
            tr("测试结果没有保存到“%1”：%2").arg(PathText(failure.path), ReasonText(failure)),
            CPrompter::Icon::Warning);
    }
    const QString report = SearchReportText(options, result);
    if (result.cancelled) {
        Prompter().Message(this, tr("寻找最优参数"),
                           tr("寻找最优参数已取消，只测试了%1组参数中的%2组，"
                              "“%3”只记录了这些组。\n\n")
                                   .arg(result.gridPoints)
                                   .arg(result.pointsDone)
                                   .arg(PathText(result.file)) +
                               report,
                           CPrompter::Icon::None);
    } else {
        Prompter().Message(this, tr("完成 寻找最优参数"), report, CPrompter::Icon::None);
    }
}
