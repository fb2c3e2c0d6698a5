#include "ui/NuvDlg.h"

#include <chrono>
#include <span>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "dialogs/Ddx.h"
#include "dialogs/Product.h"
#include "dialogs/Prompter.h"
#include "dialogs/ReasonText.h"
#include "dialogs/WaitCursor.h"
#include "engine/Side.h"
#include "platform/BmpWriter.h"
#include "platform/UserFolders.h"
#include "settings/ConfigDlg.h"
#include "settings/SettingsStore.h"
#include "sim/RandomTrial.h"
#include "sim/ShoeRandom.h"
#include "ui/AboutDlg.h"
#include "ui/Artwork.h"
#include "ui/BackgroundWork.h"
#include "ui/Fonts.h"
#include "ui/RecordWnd.h"
#include "ui/ResultsWnd.h"
#include "ui/ShoeLines.h"
#include "ui/SideWnd.h"
#include "ui/TestMoney.h"
#include "ui_NuvDlg.h"

namespace {

// Control ids of the cells, kept as a property so that a cell can be found by its id.
constexpr int kFirstResultCellId = 10001;
constexpr int kFirstAdviceCellId = 20001;

// The capture waits this long after the Save As dialog has closed, so the picture shows the
// window and not the dialog's last frame.
constexpr int kSnapshotDelayMs = 100;

// The client area as an image in the layout of a bitmap of `depth` bits per pixel (32, 24, 16 or
// 8; other depths are written at the nearest of these), with its depth. The picture keeps the
// window's size in layout pixels on a screen of any scale: at 2x the window is painted once more
// at 1x for it.
std::pair<QImage, int> CaptureClientArea(QWidget& window) {
    QImage shot = window.grab(window.rect()).toImage();
    if (shot.devicePixelRatio() != 1) {
        shot = QImage(window.size(), QImage::Format_RGB32);
        window.render(&shot);
    }
    const int depth = window.depth();
    if (depth >= 32) return {shot.convertToFormat(QImage::Format_RGB32), 32};
    if (depth >= 24) return {shot.convertToFormat(QImage::Format_BGR888), 24};
    if (depth >= 15) return {shot.convertToFormat(QImage::Format_RGB555), 16};
    return {shot.convertToFormat(QImage::Format_Indexed8), 8};
}

// How many copies of the window run already for this user: the first of a row of lock files in
// the data folder that no running copy holds. `held` keeps it locked for the window's life; a
// copy that was killed leaves a lock that the next one finds stale and takes.
int TakeCopyNumber(std::unique_ptr<QLockFile>& held) {
    constexpr int kCopies = 8;
    const QDir folder(PathText(UserDataFolder()));
    if (!folder.mkpath(QStringLiteral("."))) return 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        auto lock = std::make_unique<QLockFile>(
            folder.filePath(QStringLiteral("window-%1.lock").arg(copy)));
        lock->setStaleLockTime(0);  // stale only when its process has gone
        if (lock->tryLock(0)) {
            held = std::move(lock);
            return copy;
        }
    }
    return kCopies;
}

// Gives `edit` the font `normal`, made smaller where `text` would not fit it whole.
void FitEditText(QLineEdit& edit, const QFont& normal, const QString& text) {
    // A line edit draws its text inside its frame (about 2 pixels), its text margins and 2
    // pixels more each side, and keeps a pixel for the cursor.
    constexpr int kFrame = 2;
    constexpr int kInner = 2;
    const QMargins margins = edit.textMargins();
    const int room = edit.width() - 2 * (kFrame + kInner) - margins.left() - margins.right() - 1;
    const QFont fitted = FitToWidth(normal, text, room);
    edit.setFont(fitted);
    // Drawn smaller, the number is in the tooltip too, at the normal size.
    edit.setToolTip(fitted.pointSizeF() < normal.pointSizeF() ? text : QString());
}

}  // namespace

CnuvDlg::CnuvDlg(QWidget* parent, WindowSeams seams)
    : QDialog(parent),
      m_seams(std::move(seams)),
      m_session(UserDataFolder()),
      m_settings(m_session.Settings()),
      m_shoe(m_session.Shoe()),
      m_ui(std::make_unique<Ui::CnuvDlg>()),
      m_pPrompter(m_seams.prompter ? m_seams.prompter : &DefaultPrompter()),
      m_hIcon(AppIcon()) {
    m_session.SetView(this);
    OnInitDialog();
}

CnuvDlg::~CnuvDlg() {
    // The cells go with the widget tree; the record must not reach them from here on.
    m_session.SetView(nullptr);
}

void CnuvDlg::OnInitDialog() {
    m_ui->setupUi(this);
    // A window of its own in the taskbar, with a minimise box but no maximise box or sizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // Linux has no system menu to extend: About is offered in the context menu instead.
    m_actAbout = new QAction(tr("关于%1(&A)...").arg(ProductName()), this);
    m_actAbout->setObjectName(QStringLiteral("actAbout"));
    connect(m_actAbout, &QAction::triggered, this, &CnuvDlg::OnAbout);
    CreateMenu();
    setWindowIcon(m_hIcon);

    // A settings file that cannot be read is left alone: the window runs on the defaults, and
    // says so, with the file and the reason.
    if (const FileResult unread = LoadSettings(m_settings); !unread.ok()) {
        Prompter().Message(this, ProductName(),
                           tr("无法读取设置文件“%1”：%2\n\n这次运行使用默认设置，该文件保持原样；"
                              "在“配置”中所做的更改只在这次运行中有效。")
                               .arg(PathText(unread.path), ReasonText(unread)),
                           CPrompter::Icon::Warning);
    }

    // The client area is exactly the background picture.
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    // At the upper left, leaving the room beside it to the road and results windows; a further
    // copy of the program a step away, so it never hides the one before.
    if (const QScreen* where = screen())
        move(PlaceMainWindow(where->availableGeometry(), size(), TakeCopyNumber(m_pCopyLock)));
    SetButtonBitmaps();
    CreateCells();

    connect(m_ui->btnBanker, &QPushButton::clicked, this, &CnuvDlg::OnBanker);
    connect(m_ui->btnPlayer, &QPushButton::clicked, this, &CnuvDlg::OnPlayer);
    connect(m_ui->btnTie, &QPushButton::clicked, this, &CnuvDlg::OnTie);
    connect(m_ui->m_btnSave, &QPushButton::clicked, this, &CnuvDlg::OnSave);
    connect(m_ui->btnClear, &QPushButton::clicked, this, &CnuvDlg::OnClear);
    connect(m_ui->m_btnBack, &QPushButton::clicked, this, &CnuvDlg::OnBack);
    connect(m_ui->m_btnRandomTest, &QPushButton::clicked, this, &CnuvDlg::RunRandomTest);
    connect(m_ui->m_btnConfigure, &QPushButton::clicked, this, &CnuvDlg::OnConfigure);
    connect(m_ui->btnNotes, &QPushButton::clicked, this, &CnuvDlg::OnNotes);
    connect(m_ui->m_btnSearch, &QPushButton::clicked, this, &CnuvDlg::SearchParameters);

    // The test row's edits are narrow: a number too wide for one at the window's font (100000
    // runs) is drawn smaller rather than scrolled out of sight.
    for (QLineEdit* edit : {m_ui->m_editTestTimes, m_ui->m_editTestShoes, m_ui->m_editTotalWin,
                            m_ui->m_editFirstLossRun}) {
        connect(edit, &QLineEdit::textChanged, edit,
                [edit, normal = font()](const QString& text) { FitEditText(*edit, normal, text); });
    }

    m_shoe.ResetShoe();
    UpdateData(false);
    m_ui->m_btnConfigure->setEnabled(true);
    setWindowTitle(ProductTitle());
    m_ui->btnBanker->setFocus(Qt::OtherFocusReason);

    // Hands can be entered from the keyboard too (see EnterKey).
    // The tooltips name every key that presses a button; the mnemonics need Alt.
    m_ui->btnBanker->setToolTip(tr("庄（按键 Z 或 1，也可用小键盘 1）"));
    m_ui->btnPlayer->setToolTip(tr("闲（按键 X 或 2，也可用小键盘 2）"));
    m_ui->btnTie->setToolTip(tr("和（按键 H 或 3，也可用小键盘 3）"));
    m_ui->m_btnBack->setToolTip(tr("回退（按键 Backspace 或 Alt+B）"));
    m_ui->btnClear->setToolTip(tr("清除（按键 Alt+C）"));
    m_ui->m_btnSave->setToolTip(tr("保存（按键 Alt+S）"));
    m_ui->m_btnConfigure->setToolTip(tr("配置（按键 Alt+A）"));
    // The journal's shoe is offered after the window is shown; until the user has answered,
    // nothing is written, so the shoe cannot be mixed with a new one.
    m_opened = m_session.Open();
    UpdateShoeActions();
}

void CnuvDlg::SetButtonBitmaps() {
    // The pictures are drawn at the screen's device pixel ratio, and again when it changes.
    const qreal scale = devicePixelRatioF();
    m_bmpBack = QPixmap::fromImage(DrawBackground(scale));
    struct Binding {
        QPushButton* button;
        QPixmap* pixmap;
        int side;
    };
    const Binding bindings[] = {{m_ui->btnBanker, &m_bmpBanker, SIDE_BANKER},
                                {m_ui->btnPlayer, &m_bmpPlayer, SIDE_PLAYER},
                                {m_ui->btnTie, &m_bmpTie, SIDE_TIE}};
    for (const Binding& b : bindings) {
        *b.pixmap = QPixmap::fromImage(DrawButtonImage(b.side, scale));
        // The image replaces the caption, which stays the button's accessible name.
        b.button->setAccessibleName(b.button->text());
        b.button->setText(QString());
        b.button->setIcon(QIcon(*b.pixmap));
        b.button->setIconSize(b.pixmap->deviceIndependentSize().toSize());
    }
}

void CnuvDlg::CreateCells() {
    for (int i = 0; i < CShoeEngine::kHands; ++i) {
        auto* result = new CRecordWnd(m_shoe.m_ResultCell[i], this);
        result->setObjectName(QStringLiteral("resultCell%1").arg(i));
        result->setProperty("controlId", kFirstResultCellId + i);
        result->setGeometry(layout::ResultCell(i));
        result->show();
        m_pResultCell[i] = result;
    }
    int id = kFirstAdviceCellId;
    for (int i = CShoeEngine::kFirstAdvised; i < CShoeEngine::kHands; ++i) {
        auto* advice = new CRecordWnd(m_shoe.m_AdviceCell[i], this);
        advice->setObjectName(QStringLiteral("adviceCell%1").arg(i));
        advice->setProperty("controlId", id++);
        advice->setGeometry(layout::AdviceCell(i));
        advice->show();
        m_pAdviceCell[i] = advice;
    }
}

bool CnuvDlg::UpdateData(bool saveAndValidate) {
    Ui::CnuvDlg& ui = *m_ui;
    if (saveAndValidate) {
        return DdxReadInt(*ui.m_editTestTimes, m_nTestTimes, Prompter()) &&
               DdxReadInt(*ui.m_editTestShoes, m_nTestShoes, Prompter()) &&
               DdxReadInt(*ui.m_editTotalWin, m_nTotalWin, Prompter()) &&
               DdxReadInt(*ui.m_editFirstLossRun, m_nFirstLossRun, Prompter());
    }
    DdxWriteInt(*ui.m_editTestTimes, m_nTestTimes);
    DdxWriteInt(*ui.m_editTestShoes, m_nTestShoes);
    DdxWriteInt(*ui.m_editTotalWin, m_nTotalWin);
    DdxWriteInt(*ui.m_editFirstLossRun, m_nFirstLossRun);
    return true;
}

void CnuvDlg::OnNotes() {
    Prompter().Message(this, tr("注意事项   战胜自我就是赢的开始！"),
                       tr("1、必须从一靴牌的第一铺开始，不得中途进入。\n\n"
                          "2、你所选择的上限与下限之间的倍数越大越好，至少要达到100倍，\n\n"
                          "   比如20下限，2000上限。\n\n"
                          "3、你必须至少拥有2倍上限的本金才可以去玩。\n\n"
                          "4、如果你充分理解各个配置参数的重要含义，那么你可以自己改\n\n"
                          "   变这些设置，否则，请使用默认值（先点默认方案，再点确认）。\n\n"
                          "5、一定要制定并严格执行事前方案。\n\n"
                          "6、本软件升级频繁，请大家经常去下载最新版本，或者与我联系。\n\n"
                          "7、欢迎大家群策群力，集思广益，大家有什么好的想法可与我联\n\n"
                          "   系，我可以把它写成软件。"),
                       CPrompter::Icon::Warning);
}

void CnuvDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CnuvDlg::keyPressEvent(QKeyEvent* event) {
    if (EnterKey(event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter presses the focused push button, as in any dialog, and is swallowed otherwise.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button->isVisible() && button->isEnabled()) {
            button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CnuvDlg::contextMenuEvent(QContextMenuEvent* event) {
    m_pMenu->exec(event->globalPos());
}

// --- engine observer ---

void CnuvDlg::CellChanged(Grid grid, int index) {
    if (index < 0 || index >= CShoeEngine::kHands) return;
    auto& cells = grid == Grid::Result ? m_pResultCell : m_pAdviceCell;
    if (cells[index]) cells[index]->update();
    // An advice cell that went empty shows the window's picture beneath it.
    if (grid == Grid::Advice && index >= CShoeEngine::kFirstAdvised)
        update(layout::AdviceCell(index));
}

void CnuvDlg::HandsChanged() {
    update(m_rcAdvice);
    update(m_rcStatus);
    UpdateData(false);
    ResultsChanged();
}

void CnuvDlg::RecordChanged() {
    update(m_rcAdvice);
    update(m_rcStatus);
    UpdateShoeActions();
}

void CnuvDlg::ShowShoeOver() {
    // The lines say the shoe is over while the message is up, not only after it closes.
    RecordChanged();
    m_ui->m_btnConfigure->setEnabled(true);
    Prompter().Message(this, ProductName(), tr("本局分析已结束！请按“清除”后换新的一局开始。"),
                       CPrompter::Icon::None);
}

void CnuvDlg::ShowOutcome(const SessionOutcome& outcome, const QString& refusedText) {
    if (outcome.changed) {
        // The player's shoe back in place of a simulated one changes everything on screen.
        if (outcome.returned) update();
        RecordChanged();
        UpdateData(false);
    }
    if (outcome.refused) {
        Prompter().Message(this, ProductName(),
                           refusedText.arg(PathText(outcome.file.path), ReasonText(outcome.file)),
                           CPrompter::Icon::Warning);
    } else {
        FileTrouble(outcome.file);
    }
    if (outcome.shoeOver) ShowShoeOver();
}

void CnuvDlg::FileTrouble(const FileResult& result) {
    if (result.ok()) {
        m_bFileTroubleShown = false;
        return;
    }
    if (m_bFileTroubleShown) return;
    m_bFileTroubleShown = true;
    Prompter().Message(this, ProductName(),
                       tr("无法保存牌靴记录“%1”：%2。\n窗口里的牌靴不受影响；在下一次保存成功之前，"
                          "程序意外关闭时这一靴可能无法完整恢复。")
                           .arg(PathText(result.path), ReasonText(result)),
                       CPrompter::Icon::Warning);
}

// --- painting ---
// The background, the advice line and the status line; the cells paint themselves over it (Qt
// paints a parent before its children).

bool CnuvDlg::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // Moved to a screen of another scale: the pictures are drawn again for it.
    if (event->type() == QEvent::ScreenChangeInternal &&
        m_bmpBack.devicePixelRatio() != devicePixelRatioF()) {
        SetButtonBitmaps();
        update();
    }
    return handled;
}

void CnuvDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bmpBack);
    // Both lines are worked out afresh from the record at every paint, and the background beneath
    // was just repainted, so no old text remains.
    PaintShoeLine(painter, m_rcAdvice, AdviceLine(m_shoe));
    PaintShoeLine(painter, m_rcStatus, StatusLine(m_shoe));
}

// --- the hand commands, Back and Clear, and the keys that give them ---

void CnuvDlg::OnBanker() {
    EnterHand(SIDE_BANKER);
}

void CnuvDlg::OnPlayer() {
    EnterHand(SIDE_PLAYER);
}

void CnuvDlg::OnTie() {
    EnterHand(SIDE_TIE);
}

void CnuvDlg::EnterHand(int side) {
    // On a simulated shoe the hand goes to the player's shoe, which comes back first.
    const SessionOutcome outcome = m_session.EnterHand(side);
    ShowOutcome(outcome);
    RecordChanged();
}

void CnuvDlg::OnBack() {
    if (m_shoe.m_nHandCount == 0) return;
    // A bad entry in the test row stops Back before the shoe is touched.
    if (!UpdateData(true)) return;
    // The replay, and the end-of-shoe message it may bring, run under the wait cursor.
    CWaitCursor wait;
    ShowOutcome(m_session.Back());
    RecordChanged();
    UpdateData(false);
}

void CnuvDlg::OnClear() {
    const SessionOutcome outcome = m_session.Clear();
    ShowOutcome(outcome, tr("无法把这一靴写入历史记录“%1”：%2。\n\n这一靴没有清除，仍在窗口和"
                            "牌靴记录中，不会丢失。请先解决这个问题（例如腾出磁盘空间），"
                            "再按“清除”。"));
    if (outcome.refused) return;
    RecordChanged();
    UpdateData(false);
    m_ui->m_btnConfigure->setEnabled(true);
}

bool CnuvDlg::EnterKey(QKeyEvent* event) {
    // Only unmodified keys (the keypad's digits count as such) enter hands; Alt with a letter
    // stays the buttons' mnemonic. B, C, S and A are those mnemonics, so plain they enter nothing:
    // no key does other than its button's caption or tooltip says. A held key enters one hand,
    // not one per repeat.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || event->isAutoRepeat())
        return false;
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) return false;
    switch (event->key()) {
        case Qt::Key_Z:
        case Qt::Key_1:
            OnBanker();
            return true;
        case Qt::Key_X:
        case Qt::Key_2:
            OnPlayer();
            return true;
        case Qt::Key_H:
        case Qt::Key_3:
            OnTie();
            return true;
        case Qt::Key_Backspace:
            OnBack();
            return true;
        default:
            return false;
    }
}

// --- the configuration dialog for the eight settings (button "配置(&A)") ---

void CnuvDlg::OnConfigure() {
    // The dialog edits copies; the 32-bit patterns cross unchanged in both directions, so a
    // negative setting shows as its unsigned value and comes back with the same bits.
    CConfigDlg dlg(this, &Prompter());
    dlg.SetSettings(m_settings);
    if (dlg.exec() != QDialog::Accepted) return;

    // All eight are written, changed or not, in one rewrite of the hive. Nothing is recomputed:
    // the engine and the painting read the settings afresh at their next use, which the repaint
    // below brings about.
    m_settings = dlg.Settings();
    // The new settings hold for this run in any case; when they cannot be stored, the window
    // says so.
    if (const FileResult unsaved = WriteSettings(m_settings); !unsaved.ok()) {
        Prompter().Message(this, tr("配置信息"),
                           tr("设置没有保存到“%1”：%2\n\n新的设置只在这次运行中有效。")
                               .arg(PathText(unsaved.path), ReasonText(unsaved)),
                           CPrompter::Icon::Warning);
    }
    // New limits or stop rules may end or reopen the shoe, and change the amounts advised.
    m_shoe.SettingsChanged();
    RecordChanged();
}

// --- the random test of the strategy (button "随机测试") ---

std::uint64_t CnuvDlg::ClockSeed() {
    return ::ClockSeed();
}

void CnuvDlg::RunRandomTest() {
    // While a test or search runs, its wait keeps the event loop turning: no second one starts.
    if (m_shoe.m_bSimulating) return;
    if (!UpdateData(true)) return;
    const ShoeSettings settings = m_settings;  // what the worker threads read
    const RandomTrialOptions options{m_nTestTimes, m_nTestShoes, NextSeed(), 0, TestGame(), true};
    RandomTrialResult result;
    {
        CSimulating simulating(m_shoe);
        UpdateData(false);
        CWaitCursor wait;
        RunInBackground(this, Prompter(), tr("随机测试"),
                        tr("正在测试%1次 %2靴……").arg(m_nTestTimes).arg(m_nTestShoes),
                        [&](const WorkProgress& progress) {
                            result = ::RunRandomTrial(settings, options, progress);
                        });
        ShowTestResult(settings, options.seed, result);
    }
    // The results window always holds the last test; it comes up by itself for a test of more
    // than one shoe, where its figures say more than the edits.
    ResultsWnd().ShowTest(options, result);
    if (result.shoesPlayed > 1) ShowResultsWnd(true);

    if (result.cancelled) {
        Prompter().Message(this, tr("随机测试"),
                           tr("随机测试已取消，只测试了%1靴；累计赢分和开始输的次数"
                              "是这些靴的结果。")
                               .arg(result.shoesPlayed),
                           CPrompter::Icon::None);
    }
}

void CnuvDlg::ShowTestResult(const ShoeSettings& settings, std::uint64_t seed,
                             const RandomTrialResult& result) {
    m_nTotalWin = result.TotalWinShown();
    m_nFirstLossRun = static_cast<std::int32_t>(result.firstLossRun);  // at most the runs asked
    if (result.lastRun > 0) {
        // The window shows the last shoe played, exactly as it was played; the player's shoe
        // stays in the journal and comes back with the next command on it.
        m_session.ShowSimulated(
            settings, ShoeLetters(result.game, settings, seed, result.lastRun, result.lastShoe));
        update();
    }
    // A card test's money leads the foot band, red for a loss. The coin game's money is just the
    // score, so it shows none.
    ShowMoney(result.game == Game::Cards && result.shoesPlayed > 0
                  ? std::optional<TestMoney>(CardTestMoney(result.stats))
                  : std::nullopt);
    RecordChanged();
    UpdateData(false);
}

// --- Save: a picture of the window's client area in a bitmap file (button "保存(&S)") ---

void CnuvDlg::OnSave() {
    const QString path = Prompter().SaveBitmapFileName(this);
    if (path.isEmpty()) return;
    m_strSnapshotPath = path;
    if (!m_pSnapshotTimer) {
        m_pSnapshotTimer = new QTimer(this);
        m_pSnapshotTimer->setObjectName(QStringLiteral("snapshotTimer"));
        m_pSnapshotTimer->setSingleShot(true);
        m_pSnapshotTimer->setInterval(kSnapshotDelayMs);
        connect(m_pSnapshotTimer, &QTimer::timeout, this, &CnuvDlg::OnTimer);
    }
    // A second Save before the first capture restarts the delay: one file, at the latest path.
    m_pSnapshotTimer->start();
}

void CnuvDlg::OnTimer() {
    WriteSnapshot();
}

void CnuvDlg::WriteSnapshot() {
    CWaitCursor wait;
    const auto [image, bpp] = CaptureClientArea(*this);
    const QList<QRgb> table = image.colorTable();
    BmpImage bmp;
    bmp.width = image.width();
    bmp.height = image.height();
    bmp.bpp = bpp;
    bmp.rowOrder = BmpRowOrder::TopDown;
    bmp.pixels = std::span(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
    bmp.colourTable = std::span(table.constData(), static_cast<std::size_t>(table.size()));
    const FileResult written = WriteBmpFile(m_strSnapshotPath.toStdString(), bmp);
    if (!written) {
        Prompter().Message(this, ProductTitle(),
                           tr("图片没有保存到“%1”：%2").arg(m_strSnapshotPath, ReasonText(written)),
                           CPrompter::Icon::Warning);
    }
}
