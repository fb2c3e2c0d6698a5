/*
 * Builds the dialog that sets up a parameter search: spin boxes for the win and loss centres and
 * radii, the runs and the shoes, and a combo for the game, all seeded from the options passed in.
 * Every edit calls UpdateEstimate, which reads the current choices back through Options. It then
 * shows the ranking file path and either the grid size, total shoes and minutes or a range error.
 * Start is enabled only when the grid can be searched. Options returns the constructor's options
 * with the edited fields replaced.
 */
#include "ui/SearchDlg.h"

#include <algorithm>
#include <climits>
#include <limits>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/ReasonText.h"

namespace {

// A radius beyond this makes a grid no machine finishes; the estimate says so long before.
constexpr int kMaxRadius = 1000000;

// The value comes in as 64-bit and is clamped into [low, high] before it is narrowed to int, so an
// out-of-range setting is pinned to the box's limit instead of wrapping. For example, a winRadius
// of 2000000 shows as 1000000, which is kMaxRadius.
QSpinBox* NumberBox(QWidget* parent, const char* name, int low, int high, std::int64_t value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setValue(static_cast<int>(std::clamp<std::int64_t>(value, low, high)));
    box->setGroupSeparatorShown(false);
    box->setMinimumWidth(120);
    return box;
}

}  // namespace

CSearchDlg::CSearchDlg(QWidget* parent, const SearchOptions& options, double secondsPerShoe)
    : QDialog(parent), m_options(options), m_secondsPerShoe(secondsPerShoe) {
    setObjectName(QStringLiteral("searchDlg"));
    setWindowTitle(tr("寻找最优参数"));
    // The centres may take any int. Radii run from 0 to kMaxRadius, and runs and shoes must be at
    // least 1, so the grid always has a positive work count per point.
    m_spinWin = NumberBox(this, "spinWin", INT_MIN, INT_MAX, options.win);
    m_spinWinRadius = NumberBox(this, "spinWinRadius", 0, kMaxRadius, options.winRadius);
    m_spinLoss = NumberBox(this, "spinLoss", INT_MIN, INT_MAX, options.loss);
    m_spinLossRadius = NumberBox(this, "spinLossRadius", 0, kMaxRadius, options.lossRadius);
    m_spinRuns = NumberBox(this, "spinRuns", 1, INT_MAX, options.runs);
    m_spinShoes = NumberBox(this, "spinShoes", 1, INT_MAX, options.shoes);
    m_comboGame = new QComboBox(this);
    m_comboGame->setObjectName(QStringLiteral("comboGame"));
    m_comboGame->addItem(tr("庄闲各半（不计和局）"));
    m_comboGame->addItem(tr("真实牌靴（8副牌）"));
    // Game::Cards is item 1 and any other game is item 0. Options maps back the same way, so the
    // two addItem calls must keep this order.
    m_comboGame->setCurrentIndex(options.game == Game::Cards ? 1 : 0);

    auto* form = new QFormLayout;
    form->addRow(tr("盈利点（中心）："), m_spinWin);
    form->addRow(tr("盈利点的范围（±）："), m_spinWinRadius);
    form->addRow(tr("止损点（中心）："), m_spinLoss);
    form->addRow(tr("止损点的范围（±）："), m_spinLossRadius);
    form->addRow(tr("每组参数测试次数："), m_spinRuns);
    form->addRow(tr("每次测试靴数："), m_spinShoes);
    form->addRow(tr("牌靴："), m_comboGame);

    m_lblEstimate = new QLabel(this);
    m_lblEstimate->setObjectName(QStringLiteral("lblEstimate"));
    m_lblEstimate->setWordWrap(true);
    m_lblFile = new QLabel(this);
    m_lblFile->setObjectName(QStringLiteral("lblFile"));
    m_lblFile->setWordWrap(true);
    m_lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_buttons = new QDialogButtonBox(this);
    // The object name btnStart is how UpdateEstimate finds this button again, so it must not
    // change.
    QPushButton* start = m_buttons->addButton(tr("开始"), QDialogButtonBox::AcceptRole);
    start->setObjectName(QStringLiteral("btnStart"));
    start->setDefault(true);
    m_buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_lblEstimate);
    layout->addWidget(m_lblFile);
    layout->addWidget(m_buttons);

    // Signals are connected only after every widget exists. If they were connected earlier, a
    // value change during construction would run UpdateEstimate while m_buttons or the labels were
    // still null. The call that follows sets the labels and Start before the first edit.
    for (QSpinBox* box :
         {m_spinWin, m_spinWinRadius, m_spinLoss, m_spinLossRadius, m_spinRuns, m_spinShoes}) {
        connect(box, &QSpinBox::valueChanged, this, &CSearchDlg::UpdateEstimate);
    }
    connect(m_comboGame, &QComboBox::currentIndexChanged, this, &CSearchDlg::UpdateEstimate);
    UpdateEstimate();
}

// Starting from the stored copy keeps any fields the dialog does not edit.
SearchOptions CSearchDlg::Options() const {
    SearchOptions options = m_options;
    options.win = m_spinWin->value();
    options.winRadius = m_spinWinRadius->value();
    options.loss = m_spinLoss->value();
    options.lossRadius = m_spinLossRadius->value();
    options.runs = m_spinRuns->value();
    options.shoes = m_spinShoes->value();
    options.game = m_comboGame->currentIndex() == 1 ? Game::Cards : Game::Coin;
    return options;
}

void CSearchDlg::UpdateEstimate() {
    const SearchOptions options = Options();
    // Works in 64 bits so that centre ± radius cannot overflow while it is being checked. For
    // example, win 2147000000 with radius 1000000 gives 2148000000, which is above INT32_MAX
    // (2147483647), so the grid is refused.
    const auto fits = [](std::int64_t centre, std::int64_t radius) {
        return centre - radius >= std::numeric_limits<std::int32_t>::min() &&
               centre + radius <= std::numeric_limits<std::int32_t>::max();
    };
    QPushButton* start = m_buttons->findChild<QPushButton*>(QStringLiteral("btnStart"));
    // The file label is set before the range check, so the path shows even when no estimate can.
    m_lblFile->setText(tr("排名将保存到：%1").arg(PathText(RankingFilePath(options))));
    if (!fits(options.win, options.winRadius) || !fits(options.loss, options.lossRadius)) {
        m_lblEstimate->setText(
            tr("盈利点或止损点的范围超出了设置能取的值（32位整数），请缩小范围。"));
        start->setEnabled(false);
        return;
    }
    const SearchEstimate estimate = EstimateSearch(options, m_secondsPerShoe);
    m_lblEstimate->setText(tr("共%1组参数，总靴数为 %2靴；按本机的速度，预计耗时%3分钟。")
                               .arg(estimate.gridPoints)
                               .arg(QString::fromStdString(estimate.shoes))
                               .arg(static_cast<double>(estimate.minutes), 0, 'f', 2));
    // A grid of zero points cannot be started either.
    start->setEnabled(estimate.gridPoints > 0);
}
