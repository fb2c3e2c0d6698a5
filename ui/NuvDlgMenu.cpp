// The menu of the commands and windows beyond the adviser's own, opened by the header button and by
// a right click, and the road window it opens.
#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "dialogs/Prompter.h"
#include "settings/SettingsStore.h"
#include "ui/AppSetup.h"
#include "ui/Fonts.h"
#include "ui/NuvDlg.h"
#include "ui/ResultsWnd.h"
#include "ui/RoadWnd.h"
#include "ui/TestMoney.h"

namespace {

// Left of the Notes button (473, 30, 57 x 29), as large as it.
constexpr QRect kMenuButtonRect{412, 30, 57, 29};

// Extra value in the settings key: 1 while the random test deals card shoes, 0 for the coin.
constexpr std::string_view kGameName = "RandomTestGame";

// The foot band below the test row, clear of every control, holds two lines: the money of a card
// test first, right under the test row it belongs to, then the note that a simulated shoe is
// shown.
constexpr QRect kMoneyRect{layout::kLabelLeft, layout::kFootBandTop + 1,
                           layout::kClientWidth - 2 * layout::kLabelLeft, 17};
constexpr QRect kSimulatedRect{layout::kLabelLeft, layout::kFootBandTop + 18,
                               layout::kClientWidth - 2 * layout::kLabelLeft, 17};

}  // namespace

void CnuvDlg::CreateMenu() {
    m_pMenu = new QMenu(this);
    m_pMenu->setObjectName(QStringLiteral("menuMain"));

    m_actRoads = new QAction(tr("路单"), this);
    m_actRoads->setObjectName(QStringLiteral("actRoads"));
    m_actRoads->setCheckable(true);
    m_actRoads->setShortcut(QKeySequence(Qt::Key_F2));
    connect(m_actRoads, &QAction::toggled, this, &CnuvDlg::ShowRoadWnd);
    addAction(m_actRoads);  // F2 while the main window is active

    // Ctrl+C and Ctrl+V while the main window is active; an edit with the focus keeps them for
    // its own text.
    m_actCopy = new QAction(tr("复制牌靴"), this);
    m_actCopy->setObjectName(QStringLiteral("actCopy"));
    m_actCopy->setShortcut(QKeySequence::Copy);
    connect(m_actCopy, &QAction::triggered, this, &CnuvDlg::OnCopyShoe);
    addAction(m_actCopy);
    m_actPaste = new QAction(tr("粘贴牌靴"), this);
    m_actPaste->setObjectName(QStringLiteral("actPaste"));
    m_actPaste->setShortcut(QKeySequence::Paste);
    connect(m_actPaste, &QAction::triggered, this, &CnuvDlg::OnPasteShoe);
    addAction(m_actPaste);

    // Ctrl+Z while the main window is active: the last Clear, paste, or test's shoe undone.
    m_actUndo = new QAction(tr("撤销"), this);
    m_actUndo->setObjectName(QStringLiteral("actUndo"));
    m_actUndo->setShortcut(QKeySequence::Undo);
    connect(m_actUndo, &QAction::triggered, this, &CnuvDlg::OnUndo);
    addAction(m_actUndo);
    m_actReturn = new QAction(tr("回到我的牌靴"), this);
    m_actReturn->setObjectName(QStringLiteral("actReturn"));
    connect(m_actReturn, &QAction::triggered, this, &CnuvDlg::OnReturnToPlayer);

    // The parameter search, whose own button stays hidden, runs from here.
    m_actSearch = new QAction(tr("寻找最优参数…"), this);
    m_actSearch->setObjectName(QStringLiteral("actSearch"));
    connect(m_actSearch, &QAction::triggered, this, &CnuvDlg::OnSearchDialog);

    m_actCardsGame = new QAction(tr("随机测试：真实牌靴 (8副牌)"), this);
    m_actCardsGame->setObjectName(QStringLiteral("actCardsGame"));
    m_actCardsGame->setCheckable(true);
    m_actCardsGame->setChecked(ReadExtraValue(kGameName).value_or(0) == 1);
    connect(m_actCardsGame, &QAction::toggled, this, &CnuvDlg::SetCardsGame);

    // The last test's and search's figures and charts; it also opens on its own after them.
    m_actResults = new QAction(tr("测试结果"), this);
    m_actResults->setObjectName(QStringLiteral("actResults"));
    m_actResults->setCheckable(true);
    connect(m_actResults, &QAction::toggled, this, &CnuvDlg::ShowResultsWnd);

    m_pMenu->addAction(m_actSearch);
    m_pMenu->addAction(m_actCardsGame);
    m_pMenu->addAction(m_actResults);
    m_pMenu->addAction(m_actRoads);
    m_pMenu->addSeparator();
    m_pMenu->addAction(m_actCopy);
    m_pMenu->addAction(m_actPaste);
    m_pMenu->addAction(m_actUndo);
    m_pMenu->addAction(m_actReturn);
    m_pMenu->addSeparator();
    AddLanguageMenu();
    m_pMenu->addAction(m_actAbout);

    m_btnMenu = new QPushButton(tr("菜单"), this);
    m_btnMenu->setObjectName(QStringLiteral("btnMenu"));
    m_btnMenu->setAutoDefault(false);
    m_btnMenu->setGeometry(kMenuButtonRect);
    connect(m_btnMenu, &QPushButton::clicked, this, &CnuvDlg::OnMenu);

    m_lblMoney = new QLabel(this);
    m_lblMoney->setObjectName(QStringLiteral("lblMoney"));
    m_lblMoney->setGeometry(kMoneyRect);
    m_lblMoney->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblMoney->setAttribute(Qt::WA_TransparentForMouseEvents);
    ShowMoney(std::nullopt);

    m_lblSimulated =
        new QLabel(tr("这是模拟牌靴。你的牌靴已保存，输入下一手时自动回到你的牌靴。"), this);
    m_lblSimulated->setObjectName(QStringLiteral("lblSimulated"));
    m_lblSimulated->setGeometry(kSimulatedRect);
    m_lblSimulated->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblSimulated->setStyleSheet(QStringLiteral("color: #ffd23c; background: transparent;"));
    m_lblSimulated->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblSimulated->hide();
}

void CnuvDlg::AddLanguageMenu() {
    // Both names in both languages: a player who cannot read the one shown still finds the other.
    QMenu* menu = m_pMenu->addMenu(QStringLiteral("语言 / Language"));
    menu->setObjectName(QStringLiteral("menuLanguage"));
    menu->menuAction()->setObjectName(QStringLiteral("actLanguage"));
    auto* group = new QActionGroup(menu);
    const UiLanguage stored = StoredLanguage();
    const struct {
        const char* name;
        QString text;
        UiLanguage language;
    } kChoices[] = {{"actChinese", QStringLiteral("中文"), UiLanguage::Chinese},
                    {"actEnglish", QStringLiteral("English"), UiLanguage::English}};
    for (const auto& choice : kChoices) {
        QAction* action = menu->addAction(choice.text);
        action->setObjectName(QLatin1String(choice.name));
        action->setCheckable(true);
        action->setChecked(choice.language == stored);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language = choice.language] {
            if (language == StoredLanguage()) return;
            StoreLanguage(language);
            Prompter().Message(this, QStringLiteral("语言 / Language"),
                               QStringLiteral("新的语言在下次启动时生效。\n"
                                              "The new language takes effect at the next start."),
                               CPrompter::Icon::None);
        });
    }
}

void CnuvDlg::UpdateShoeActions() {
    const bool simulated = m_session.ShowingSimulated();
    if (m_lblSimulated) m_lblSimulated->setVisible(simulated);
    if (m_actReturn) m_actReturn->setEnabled(simulated);
    if (!m_actUndo) return;
    const std::optional<ShoeUndo::Kind> kind = m_session.UndoKind();
    m_actUndo->setEnabled(simulated || kind.has_value());
    m_actUndo->setText(simulated                       ? tr("撤销测试（回到我的牌靴）")
                       : kind == ShoeUndo::Kind::Clear ? tr("撤销清除")
                       : kind == ShoeUndo::Kind::Paste ? tr("撤销粘贴")
                                                       : tr("撤销"));
}

void CnuvDlg::ShowMoney(const std::optional<TestMoney>& money) {
    const QColor colour = MoneyColourOnDark(money && money->loss);
    m_lblMoney->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    const QString text = money ? money->text : QString();
    // The window's own text size, in bold: the money is what a test is about. Only amounts of
    // hundreds of millions make the line smaller, rather than cut off.
    QFont bold = font();
    bold.setBold(true);
    m_lblMoney->setFont(FitToWidth(bold, text, m_lblMoney->width()));
    m_lblMoney->setText(text);
}

void CnuvDlg::SetCardsGame(bool cards) {
    WriteExtraValue(kGameName, cards ? 1 : 0);  // writes nothing when unchanged
}

Game CnuvDlg::TestGame() const {
    return m_actCardsGame && m_actCardsGame->isChecked() ? Game::Cards : Game::Coin;
}

void CnuvDlg::OnMenu() {
    m_pMenu->exec(m_btnMenu->mapToGlobal(QPoint(0, m_btnMenu->height())));
}

void CnuvDlg::ShowSideWnd(CSideWnd& wnd) {
    // The keys that enter hands and Back act here when pressed there.
    wnd.SetKeyHandler([this](QKeyEvent* event) { return EnterKey(event); });
    const QScreen* where = screen();
    const QRect owner = frameGeometry();
    const QRect client = geometry();
    const QMargins frame(client.left() - owner.left(), client.top() - owner.top(),
                         owner.right() - client.right(), owner.bottom() - client.bottom());
    const SidePlaces places = PlaceSideWindows(where ? where->availableGeometry() : QRect(), owner,
                                               frame, CRoadWnd::Needs(), CResultsWnd::Needs());
    wnd.ShowIn(&wnd == m_pRoadWnd ? places.road : places.results, frame, owner);
}

void CnuvDlg::ShowRoadWnd(bool show) {
    if (show) {
        if (!m_pRoadWnd) {
            m_pRoadWnd = new CRoadWnd(this);
            m_pRoadWnd->addAction(m_actRoads);  // F2 closes it again from there
            connect(m_pRoadWnd, &CRoadWnd::Closed, m_actRoads,
                    [this] { m_actRoads->setChecked(false); });
        }
        m_pRoadWnd->Follow(m_shoe);
        ShowSideWnd(*m_pRoadWnd);
    } else if (m_pRoadWnd) {
        m_pRoadWnd->hide();
    }
    if (m_actRoads->isChecked() != show) m_actRoads->setChecked(show);
    CRoadWnd::RememberOpen(show);
}

CResultsWnd& CnuvDlg::ResultsWnd() {
    if (!m_pResultsWnd) {
        m_pResultsWnd = new CResultsWnd(this);
        connect(m_pResultsWnd, &CResultsWnd::Closed, m_actResults,
                [this] { m_actResults->setChecked(false); });
    }
    return *m_pResultsWnd;
}

void CnuvDlg::ShowResultsWnd(bool show) {
    if (show) {
        ShowSideWnd(ResultsWnd());
    } else if (m_pResultsWnd) {
        m_pResultsWnd->hide();
    }
    if (m_actResults->isChecked() != show) m_actResults->setChecked(show);
}

void CnuvDlg::ResultsChanged() {
    if (m_pRoadWnd) m_pRoadWnd->Follow(m_shoe);
}

void CnuvDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The question about the last run's shoe comes once the window is on the screen.
    if (!m_bResumeOffered) {
        m_bResumeOffered = true;
        QTimer::singleShot(0, this, &CnuvDlg::OfferResume);
    }
    if (!event->spontaneous() && !m_actRoads->isChecked() && CRoadWnd::RememberedOpen())
        m_actRoads->setChecked(true);
}
