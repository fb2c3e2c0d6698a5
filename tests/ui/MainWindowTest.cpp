/*
 * Drives the main betting-advice window through its fixture and checks what it shows: the start-up
 * state, where its controls sit and their tab order, the painted background and artwork, and how
 * clicks on the hand buttons, Back, Clear, Notes and the context menu change the shoe record, the
 * cells and the advice and status lines. Most tests click hands in and then compare the window's
 * m_shoe with an engine fed the same hands by Reference, so the record is judged by the engine
 * rather than by fixed figures. Messages go through the fixture's prompter, whose count and last
 * entry show which messages appeared. The closing tests check the Qt prompter's real message boxes
 * and the Chinese texts Qt itself supplies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string_view>

#include <QAction>
#include <QContextMenuEvent>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "dialogs/Product.h"
#include "engine/Side.h"
#include "tests/support/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/AboutDlg.h"
#include "ui/Artwork.h"
#include "ui/Layout.h"
#include "ui/NuvDlg.h"
#include "ui/RecordWnd.h"
#include "ui/ShoeLines.h"

namespace {

// A 32-hand shoe that ends on its fourth won cycle with 22 units won; hand 20 is a tie.
constexpr std::string_view kEndingShoe = "BPBPBPPBBPBBBPPPPBBTPPPPPPBBPBBP";

// Fixture for the window tests; its two helpers give the text the advice and status lines compute
// from the window's current shoe record, so a test can check those lines without reading pixels.
class MainWindow : public WindowFixture {
protected:
    QString AdviceText() { return AdviceLine(dlg.m_shoe).text; }
    QString StatusText() { return StatusLine(dlg.m_shoe).text; }
};

// The same hands entered into an engine of its own, for comparison with the window's record.
CShoeEngine Reference(const ShoeSettings& settings, std::string_view hands) {
    // Built from the settings the window uses, so any difference from the window's record comes
    // from the hands alone.
    CShoeEngine shoe(settings);
    // An empty hands string stops here, giving the fresh-shoe record that the Back and Clear tests
    // compare against.
    shoe.ResetShoe();
    // Any letter other than B or P is recorded as a tie, so 'T' becomes SIDE_TIE.
    for (const char h : hands)
        shoe.RecordHand(h == 'B' ? SIDE_BANKER : h == 'P' ? SIDE_PLAYER : SIDE_TIE);
    return shoe;
}

}  // namespace

TEST_F(MainWindow, StartUpState) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("百家乐投注顾问 3.1.2"));
    EXPECT_EQ(dlg.size(), QSize(544, 639));
    EXPECT_EQ(dlg.m_settings, ShoeSettings{});  // an empty hive gives the defaults
    // The first two edits are the test times and the test shoes, as BadEntryInTheTestRowStopsBack
    // shows by writing 7 and 12 into them; both start at 1.
    EXPECT_EQ(Edits(), (QStringList{"1", "1", "0", "0"}));
    EXPECT_TRUE(Find<QPushButton>("m_btnConfigure")->isEnabled());
    // The search button exists but is hidden at start.
    EXPECT_FALSE(Find<QPushButton>("m_btnSearch")->isVisible());
    // Total win and first loss run are outputs of a test run, so the user cannot type into them.
    EXPECT_TRUE(Find<QLineEdit>("m_editTotalWin")->isReadOnly());
    EXPECT_TRUE(Find<QLineEdit>("m_editFirstLossRun")->isReadOnly());
    EXPECT_EQ(AdviceText(), QStringLiteral("请输入前四手"));
    EXPECT_EQ(StatusText(), QStringLiteral("0分 正常 收益率0％ ++0"));

    // 66 result cells with ids 10001..10066; advice slots 0..3 empty and 62 cells 20001..20062.
    for (int i = 0; i < CShoeEngine::kHands; ++i) {
        // Tags each failure with the cell index.
        SCOPED_TRACE(i);
        ASSERT_NE(dlg.m_pResultCell[i], nullptr);
        // Ids run on from 10001, so cell 65, the last, is 10066.
        EXPECT_EQ(dlg.m_pResultCell[i]->property("controlId").toInt(), 10001 + i);
        // The widget shows the engine's own cell by address, so an engine update reaches the
        // widget with nothing copied.
        EXPECT_EQ(&dlg.m_pResultCell[i]->Cell(), &dlg.m_shoe.m_ResultCell[i]);
        EXPECT_EQ(dlg.m_pResultCell[i]->Cell(), CCellRecord{});
        if (i < 4) {
            // No advice is given for the first four hands, so those slots hold no widget.
            EXPECT_EQ(dlg.m_pAdviceCell[i], nullptr);
        } else {
            ASSERT_NE(dlg.m_pAdviceCell[i], nullptr);
            // The offset 19997 makes cell 4 id 20001 and cell 65 id 20062.
            EXPECT_EQ(dlg.m_pAdviceCell[i]->property("controlId").toInt(), 19997 + i);
            EXPECT_EQ(&dlg.m_pAdviceCell[i]->Cell(), &dlg.m_shoe.m_AdviceCell[i]);
        }
    }
    // 66 result cells plus 62 advice cells make 128.
    EXPECT_EQ(dlg.findChildren<CRecordWnd*>().size(), 128);

    struct Place {
        CRecordWnd* cell;
        QRect rect;
    };
    // Cells fill columns of six from the top: result cell 6 is one column (41 px) right of cell 0
    // at the same height. Advice cell 4 sits low in the first column at y 477 while advice cell 6
    // opens the second at y 345, because slots 0..3 leave the top of the first column empty.
    const Place places[] = {
        {dlg.m_pResultCell[0], {85, 114, 30, 25}},   {dlg.m_pResultCell[6], {126, 114, 30, 25}},
        {dlg.m_pResultCell[65], {495, 274, 30, 25}}, {dlg.m_pAdviceCell[4], {85, 477, 30, 25}},
        {dlg.m_pAdviceCell[6], {126, 345, 30, 25}},  {dlg.m_pAdviceCell[65], {495, 510, 30, 25}},
    };
    for (const Place& p : places) EXPECT_EQ(p.cell->geometry(), p.rect) << p.cell->objectName();
}

TEST_F(MainWindow, ControlsAreWhereTheTemplateSaysAndInTabOrder) {
    struct Control {
        const char* name;
        QRect rect;  // dialog units x 1.5, edges rounded
    };
    const Control controls[] = {
        {"btnBanker", {137, 71, 40, 28}},        {"btnPlayer", {183, 71, 41, 28}},
        {"btnTie", {230, 71, 40, 28}},           {"m_btnBack", {279, 71, 57, 28}},
        {"btnClear", {341, 71, 57, 28}},         {"m_btnSave", {402, 71, 57, 28}},
        {"m_btnConfigure", {464, 71, 57, 28}},   {"m_btnRandomTest", {18, 573, 57, 24}},
        {"m_editTestTimes", {75, 575, 38, 21}},  {"m_editTestShoes", {131, 575, 48, 21}},
        {"m_editTotalWin", {257, 575, 58, 21}},  {"m_editFirstLossRun", {413, 575, 28, 21}},
        {"m_stcTimesLabel", {116, 578, 13, 12}}, {"m_stcShoesLabel", {182, 578, 73, 21}},
        {"m_stcLossLabel", {320, 578, 91, 12}},  {"btnNotes", {473, 30, 57, 29}},
        {"m_btnSearch", {449, 573, 78, 24}},
    };
    // Names that Find does not return are skipped, so only the controls present are measured.
    for (const Control& c : controls) {
        QWidget* w = Find<QWidget>(c.name);
        if (w) {
            EXPECT_EQ(w->geometry(), c.rect) << c.name;
        }
    }
    // Tab order follows the template: the result buttons first, the Notes button last shown.
    QStringList order;
    QWidget* w = Find<QWidget>("btnBanker");
    // At most 20 steps, and the walk stops when the focus chain comes back round to btnBanker.
    for (int i = 0; i < 20 && w; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        if (w && w->objectName() == QLatin1String("btnBanker")) break;
    }
    // Only the first eight names are pinned; what follows m_btnRandomTest is not checked.
    EXPECT_EQ(order.mid(0, 8),
              (QStringList{"btnBanker", "btnPlayer", "btnTie", "m_btnBack", "btnClear", "m_btnSave",
                           "m_btnConfigure", "m_btnRandomTest"}));
    EXPECT_EQ(Find<QLabel>("m_stcShoesLabel")->text(), QStringLiteral("靴  累计赢分"));
    EXPECT_EQ(Find<QLabel>("m_stcLossLabel")->text(), QStringLiteral("分 开始输的次数"));
    EXPECT_EQ(Find<QLabel>("m_stcTimesLabel")->text(), QStringLiteral("次"));
    // The ampersand marks the mnemonic letter, so Alt+B presses Back and Alt+C presses Clear.
    EXPECT_EQ(Find<QPushButton>("m_btnBack")->text(), QStringLiteral("回退(&B)"));
    EXPECT_EQ(Find<QPushButton>("btnClear")->text(), QStringLiteral("清除(&C)"));
    EXPECT_EQ(Find<QPushButton>("btnBanker")->accessibleName(), QStringLiteral("庄"));
}

// The test row's narrow edits show a long number whole (100000 runs read "00000" once), smaller
// where it must be, without moving; a number that fits keeps the window's font.
TEST_F(MainWindow, TestRowEditsShowLongNumbersWhole) {
    // smaller says whether the number must get a smaller font to fit in the edit.
    const struct {
        const char* edit;
        const char* text;
        bool smaller;
    } cases[] = {
        {"m_editTestTimes", "100000", true},     {"m_editTestTimes", "99", false},
        {"m_editTestShoes", "1000000", true},    {"m_editTestShoes", "3000", false},
        {"m_editTotalWin", "-2147483648", true}, {"m_editFirstLossRun", "1000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.text);
        auto* edit = Find<QLineEdit>(c.edit);
        // The geometry is saved before the text changes, so a long number has to fit by its font,
        // not by widening the edit.
        const QRect where = edit->geometry();
        edit->setText(QString::fromLatin1(c.text));
        // With the cursor after the last digit, a text that did not fit would scroll and push the
        // first digit out of view.
        edit->setCursorPosition(edit->text().size());
        // Lets any queued reaction to the text change run before measuring.
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->geometry(), where);
        // A shrunk font is one smaller than the dialog's: "99" keeps the dialog's font, "100000"
        // in the times edit gets a smaller one.
        EXPECT_EQ(edit->font().pointSizeF() < dlg.font().pointSizeF(), c.smaller);
        // With the cursor after the last digit the first is still in view: nothing scrolled.
        const QRect end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_TRUE(edit->rect().contains(end)) << end.x();
        edit->setCursorPosition(0);
        // A cursor centre within 8 px of the left edge means the first character starts the
        // visible area.
        EXPECT_LE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), 8);
        EXPECT_GE(edit->font().pointSizeF(), 6.0);  // still readable
        // A shrunk number is also given whole as the tooltip; a number that fits has no tooltip.
        EXPECT_EQ(edit->toolTip(), c.smaller ? edit->text() : QString());
    }
}

TEST_F(MainWindow, BackgroundGridLinesFallBetweenTheCells) {
    // With no scale given, the picture is drawn at 1x, the size of the client area.
    const QImage back = DrawBackground();
    ASSERT_EQ(back.size(), QSize(layout::kClientWidth, layout::kClientHeight));
    const QRgb line = GridLineColour().rgb();
    // Column lines at x = 75 + 41 c and row lines at 110 + 32 r / 340 + 33 r, across each grid.
    for (int c = 0; c <= layout::kColumns; ++c) {
        // c = 0 gives x 75, ten px left of result cell 0 at x 85; c = 1 gives x 116, just right of
        // cell 0's right edge at 114.
        const int x = 75 + 41 * c;
        EXPECT_EQ(back.pixel(x, 125), line) << "result column line " << c;
        EXPECT_EQ(back.pixel(x, 355), line) << "advice column line " << c;
    }
    for (int r = 0; r <= layout::kRows; ++r) {
        // Result rows are 32 px apart from y 110 and advice rows 33 px apart from y 340: advice
        // cell 6, at y 345 to 369, lies between the lines at 340 and 373.
        EXPECT_EQ(back.pixel(95, 110 + 32 * r), line) << "result row line " << r;
        EXPECT_EQ(back.pixel(95, 340 + 33 * r), line) << "advice row line " << r;
    }
    // No cell lies across a grid line.
    for (CRecordWnd* cell : dlg.findChildren<CRecordWnd*>()) {
        const QRect r = cell->geometry();
        int crossings = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) crossings += back.pixel(x, y) == line;
        EXPECT_EQ(crossings, 0) << cell->objectName().toStdString();
    }
}

// At 1.5x and 2x the pictures are drawn at the screen's scale, not drawn at 1x and blown up: the
// header's title and a hand number have detail that the blown-up picture lacks.
TEST(Artwork, IsDrawnAtTheScreensScale) {
    // The 1x picture that the higher scales are compared against.
    const QImage one = DrawBackground(1);
    for (const qreal scale : {1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage sharp = DrawBackground(scale);
        // The device size rounds up, so a fractional size gains a whole pixel instead of losing
        // one.
        EXPECT_EQ(sharp.size(), QSize(std::ceil(layout::kClientWidth * scale),
                                      std::ceil(layout::kClientHeight * scale)));
        // The logical size is the device size divided by the pixel ratio; it must still cover the
        // client height.
        EXPECT_GE(sharp.deviceIndependentSize().height(), layout::kClientHeight);
        // Nearest-neighbour scaling copies each 1x pixel into a block, which is what drawing at 1x
        // and enlarging would give.
        const QImage blownUp =
            one.scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Two areas with fine detail: the whole header band and the 16 by 12 corner of hand 38's
        // square, where its number is drawn.
        for (const QRect area : {QRect(0, 0, layout::kClientWidth, layout::kHeaderBottom),
                                 QRect(layout::ResultSquare(37).topLeft(), QSize(16, 12))}) {
            // Turns the logical area into device pixels at this scale.
            const QRect device(area.topLeft() * scale, area.size() * scale);
            // Any difference shows the area was drawn at the scale rather than enlarged.
            EXPECT_NE(sharp.copy(device), blownUp.copy(device)) << "the area is only blown up";
        }
        const QImage button = DrawButtonImage(SIDE_BANKER, scale);
        // Multiplying a QSize by a qreal rounds each side.
        EXPECT_EQ(button.size(), layout::kButtonImageSize * scale);
        QImage blownUpButton = DrawButtonImage(SIDE_BANKER, 1).scaled(button.size());
        // Gives the enlarged button the same pixel ratio as the one drawn at scale, so the
        // comparison rests on the pixels.
        blownUpButton.setDevicePixelRatio(scale);
        EXPECT_NE(button, blownUpButton);
    }
}

TEST_F(MainWindow, StatusFrameClosesAboveTheTestBandAndHandNumbersRead) {
    const QImage back = DrawBackground();
    // Down the middle of the status line: the frame's lower edge (a pixel darker than the well)
    // lies between the text and the test band.
    const int x = layout::kStatusRect.center().x();
    // The well's shade is sampled 10 px below the top of the status rectangle, inside the frame.
    const QRgb well = back.pixel(x, layout::kStatusRect.top() + 10);
    int edge = -1;
    // Keeps the lowest row above the test band that is more than 40 grey levels darker than the
    // well, which is the frame's lower edge.
    for (int y = layout::kStatusRect.top() + 10; y < layout::kTestBandTop; ++y) {
        if (qGray(back.pixel(x, y)) < qGray(well) - 40) edge = y;
    }
    // An edge more than 15 px below the top means the frame closes below the text, not through it.
    EXPECT_GT(edge, layout::kStatusRect.top() + 15);
    // The small hand numbers: their darkest stroke stands well off the square's ground.
    for (const int i : {0, 37, 65}) {
        // The 14 by 10 area one px in from the square's top-left, where the small number is drawn.
        const QRect corner(layout::ResultSquare(i).topLeft() + QPoint(1, 1), QSize(14, 10));
        int darkest = 255;
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int xx = corner.left(); xx <= corner.right(); ++xx)
                darkest = std::min(darkest, qGray(back.pixel(xx, y)));
        // A grey level under 100 means the digits stand out against the square.
        EXPECT_LT(darkest, 100) << "hand " << i + 1;
    }
}

TEST_F(MainWindow, FontsMapToInstalledChineseFaces) {
    // Faces the window asks for; each must resolve to an installed family whose name begins with
    // "AR PL".
    for (const char* face : {"隶书", "楷体_GB2312", "宋体"}) {
        SCOPED_TRACE(face);
        const QFont font(QString::fromUtf8(face));
        EXPECT_TRUE(QFontInfo(font).family().startsWith(QLatin1String("AR PL")))
            << QFontInfo(font).family().toStdString();
        const QFontMetrics metrics(font);
        // inFont checks the resolved font has a glyph for each character the window shows.
        for (const QChar ch : QStringLiteral("庄闲和停百家乐投注顾问胜负显示区％"))
            EXPECT_TRUE(metrics.inFont(ch)) << QString(ch).toStdString();
    }
}

TEST_F(MainWindow, ClickedShoeShowsCellsAdviceAndStatus) {
    // Twelve hands: three bankers and a player twice, then three bankers and a tie.
    ClickHands("BBBPBBBPBBBT");
    const CShoeEngine expected = Reference(dlg.m_settings, "BBBPBBBPBBBT");
    ExpectSameRecord(dlg.m_shoe, expected);
    // Each filled result cell reads {1, 0, side}, the side being 1 for a banker, 2 for a player
    // and 3 for a tie hand in this shoe.
    const int results[] = {1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 3};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(dlg.m_pResultCell[i]->Cell(), (CCellRecord{1, 0, results[i]})) << i;
    }
    // Hand 13 is still blank.
    EXPECT_EQ(dlg.m_pResultCell[12]->Cell(), CCellRecord{});
    // Hand 5 was advised as a pause, hand 6 banker 1 (won), hand 7 player 2 (lost).
    EXPECT_EQ(dlg.m_pAdviceCell[4]->Cell(), (CCellRecord{1, 0, SIDE_PAUSE}));
    EXPECT_EQ(dlg.m_pAdviceCell[5]->Cell(), (CCellRecord{1, 1, SIDE_BANKER}));
    EXPECT_EQ(dlg.m_pAdviceCell[6]->Cell(), (CCellRecord{1, -2, SIDE_PLAYER}));
    // The tie settles to 0 and keeps its glyph; the next hand repeats the tie hand's advice.
    EXPECT_EQ(dlg.m_pAdviceCell[11]->Cell().m_nValue, 0);
    EXPECT_EQ(dlg.m_pAdviceCell[12]->Cell().m_nSide, dlg.m_pAdviceCell[11]->Cell().m_nSide);
    // No message along the way: the shoe has not ended.
    EXPECT_EQ(prompter.Count(), 0u);
    // Score, yield and won cycles come from the reference engine, so the status line is checked
    // against the engine's figures.
    EXPECT_EQ(StatusText(), QStringLiteral("%1分 正常 收益率%2％ ++%3")
                                .arg(expected.m_nScore)
                                .arg(expected.m_nYield)
                                .arg(expected.m_nWinCycles));

    // Clear, then five hands: after BBBPB the advice is for hand 6, as in the shoe above.
    Click("btnClear");
    ClickHands("BBBPB");
    EXPECT_EQ(AdviceText(), QStringLiteral("第6手请下注 庄1 (庄:300元 闲:200元)"));
    ClickHands("B");
    EXPECT_EQ(AdviceText(), QStringLiteral("第7手请下注 闲2 (闲:200元)"));
    // Score 1 and yield 100 once hand 6's advised banker bet has been won.
    EXPECT_EQ(StatusText(), QStringLiteral("1分 正常 收益率100％ ++0"));
}

TEST_F(MainWindow, EndOfShoeMessageOnceThenOnEveryRefusedClick) {
    // The 32-hand shoe ends on its last hand, which brings up the end-of-shoe message exactly
    // once.
    ClickHands(kEndingShoe);
    ASSERT_EQ(prompter.Count(), 1u);
    // Captioned with the product name and shown without an icon.
    EXPECT_EQ(prompter.Last().caption, ProductName());
    EXPECT_EQ(prompter.Last().text, kEndOfShoeText);
    EXPECT_EQ(prompter.Last().icon, CPrompter::Icon::None);
    EXPECT_EQ(dlg.m_shoe.m_nHandCount, 32);
    // The final advice gives the total won: 22 units at 100 each, less the engine's commission.
    EXPECT_EQ(AdviceText(),
              QStringLiteral("本局结束,总计赢%1元").arg(22 * 100 - dlg.m_shoe.ComputeCommission()));

    // Snapshot so the refused click can be shown to change nothing.
    const CShoeEngine before = dlg.m_shoe;
    Click("btnPlayer");
    // Each click after the end repeats the message instead of recording a hand.
    EXPECT_EQ(prompter.Count(), 2u);
    ExpectSameRecord(dlg.m_shoe, before);
    // Configure stays usable on an ended shoe.
    EXPECT_TRUE(Find<QPushButton>("m_btnConfigure")->isEnabled());
}

TEST_F(MainWindow, BackReplaysAllButTheLastHand) {
    ClickHands("BBBPB");
    Click("m_btnBack");
    // The record equals an engine fed BBBP, and the advice for hand 5 is a pause again.
    ExpectSameRecord(dlg.m_shoe, Reference(dlg.m_settings, "BBBP"));
    EXPECT_EQ(AdviceText(), QStringLiteral("第5手请暂停下注"));

    // Back removes one hand per click down to an empty shoe; one more does nothing.
    for (int n = 3; n >= 0; --n) {
        Click("m_btnBack");
        EXPECT_EQ(dlg.m_shoe.m_nHandCount, n);
    }
    Click("m_btnBack");
    ExpectSameRecord(dlg.m_shoe, Reference(dlg.m_settings, ""));

    // Back on an ended shoe reopens it without a message: the last hand's advice is pending again.
    ClickHands(kEndingShoe);
    // Drops the end-of-shoe message, so the count shows only what Back produces.
    prompter.Clear();
    Click("m_btnBack");
    EXPECT_EQ(prompter.Count(), 0u);
    // 31 hands remain, and the advice repeats what hand 32 was told before the shoe ended: player
    // 2.
    ExpectSameRecord(dlg.m_shoe, Reference(dlg.m_settings, kEndingShoe.substr(0, 31)));
    EXPECT_EQ(AdviceText(), QStringLiteral("第32手请下注 闲2 (闲:200元)"));
}

TEST_F(MainWindow, BackUnderStricterSettingsStopsTheReplayWithOneMessage) {
    ClickHands(kEndingShoe.substr(0, 12));  // score 6 after twelve hands, 5 after eleven
    // Lowering the win stop to 5 afterwards means the replay of eleven hands reaches it at hand
    // 11.
    dlg.m_settings.m_nWinStopMoney = 5;
    Click("m_btnBack");
    // The replay stops once the stop is reached, leaving eleven hands.
    EXPECT_EQ(dlg.m_shoe.m_nHandCount, 11);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, kEndOfShoeText);
    // The prompter records that the wait cursor was on when the message came.
    EXPECT_TRUE(prompter.Last().waitCursor);  // the replay runs under the wait cursor
    // The override cursor has been taken down once Back is over.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindow, BadEntryInTheTestRowStopsBack) {
    ClickHands("BBBPB");
    const CShoeEngine before = dlg.m_shoe;
    QLineEdit* shoes = Find<QLineEdit>("m_editTestShoes");
    // "3x" is not an integer; the times edit holds a valid 7.
    shoes->setText(QStringLiteral("3x"));
    Find<QLineEdit>("m_editTestTimes")->setText(QStringLiteral("7"));
    // Back reads the test row before replaying; the bad edit stops it, names the problem and takes
    // the focus.
    Click("m_btnBack");
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, QStringLiteral("Please enter an integer."));
    EXPECT_EQ(dlg.focusWidget(), shoes);
    ExpectSameRecord(dlg.m_shoe, before);
    // The edits are read in order, so times took 7 before shoes failed; shoes kept its old 1.
    EXPECT_EQ(dlg.m_nTestTimes, 7);  // read before the bad edit
    EXPECT_EQ(dlg.m_nTestShoes, 1);

    // Out of the 32-bit range is a bad entry too.
    shoes->setText(QStringLiteral("2147483648"));
    Click("m_btnBack");
    EXPECT_EQ(prompter.Count(), 2u);
    EXPECT_EQ(dlg.m_shoe.m_nHandCount, 5);

    // Spaces around a number are accepted; the member takes 12 and the edit is written back as
    // "12".
    shoes->setText(QStringLiteral(" 12 "));
    Click("m_btnBack");
    EXPECT_EQ(prompter.Count(), 2u);
    // This time Back goes through: five hands down to four.
    EXPECT_EQ(dlg.m_shoe.m_nHandCount, 4);
    EXPECT_EQ(Edits(), (QStringList{"7", "12", "0", "0"}));
}

TEST_F(MainWindow, ClearStartsANewShoe) {
    // With the win stop at 3 the shoe ends early.
    dlg.m_settings.m_nWinStopMoney = 3;
    ClickHands(kEndingShoe.substr(0, 11));  // five units up after eleven hands: over
    ASSERT_EQ(prompter.Count(), 1u);
    // Junk in an edit does not stop Clear.
    Find<QLineEdit>("m_editTestTimes")->setText(QStringLiteral("junk"));
    Click("btnClear");
    ExpectSameRecord(dlg.m_shoe, Reference(dlg.m_settings, ""));
    EXPECT_EQ(Edits(), (QStringList{"1", "1", "0", "0"}));  // the members are written back
    // Clear keeps the settings; only the shoe and the edits are reset.
    EXPECT_EQ(dlg.m_settings.m_nWinStopMoney, 3);
    EXPECT_EQ(AdviceText(), QStringLiteral("请输入前四手"));
    // Every cell is blank again; advice slots 0..3 have no widget, so they are skipped.
    for (int i = 0; i < CShoeEngine::kHands; ++i) {
        EXPECT_EQ(dlg.m_pResultCell[i]->Cell(), CCellRecord{});
        if (i >= 4) {
            EXPECT_EQ(dlg.m_pAdviceCell[i]->Cell(), CCellRecord{});
        }
    }
}

TEST_F(MainWindow, EnterDoesNotCloseEscapeAndCloseBoxDo) {
    QLineEdit* edit = Find<QLineEdit>("m_editTestTimes");
    edit->setFocus();
    // Neither Return nor keypad Enter in an edit closes the dialog or records a hand, and no
    // message appears.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.m_shoe.m_nHandCount, 0);
    EXPECT_EQ(prompter.Count(), 0u);

    // On a focused push button Enter presses that button.
    QPushButton* banker = Find<QPushButton>("btnBanker");
    banker->setFocus();
    QTest::keyClick(banker, Qt::Key_Return);
    EXPECT_EQ(dlg.m_shoe.m_nHandCount, 1);
    EXPECT_TRUE(dlg.isVisible());

    // Escape closes the dialog as rejected.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    // Shown again, since Escape hid it, before the close box is tried.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // close() returns true: closing is not refused.
    EXPECT_TRUE(dlg.close());
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(MainWindow, NotesShowsItsMessage) {
    Click("btnNotes");
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().caption, QStringLiteral("注意事项   战胜自我就是赢的开始！"));
    // Shown with a warning icon.
    EXPECT_EQ(prompter.Last().icon, CPrompter::Icon::Warning);
    EXPECT_EQ(prompter.Last().text,
              QStringLiteral(
                  "1、必须从一靴牌的第一铺开始，不得中途进入。\n\n2、你所选择的上限与下限之间的"
                  "倍数越大越好，至少要达到100倍，\n\n   比如20下限，2000上限。\n\n3、你必须至少"
                  "拥有2倍上限的本金才可以去玩。\n\n4、如果你充分理解各个配置参数的重要含义，"
                  "那么你可以自己改\n\n   变这些设置，否则，请使用默认值（先点默认方案，再点确"
                  "认）。\n\n5、一定要制定并严格执行事前方案。\n\n6、本软件升级频繁，请大家经常"
                  "去下载最新版本，或者与我联系。\n\n7、欢迎大家群策群力，集思广益，大家有什么"
                  "好的想法可与我联\n\n   系，我可以把它写成软件。"));
}

TEST_F(MainWindow, ContextMenuOffersAboutWhichNamesProductVersionAndReadme) {
    QStringList menuEntries;
    // The zero timer fires once the menu is up, reads its actions' object names and closes it so
    // the test can go on.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) menuEntries << a->objectName();
            menu->close();
        }
    });
    // A mouse context-menu event at (300, 200) inside the window.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(300, 200),
                            dlg.mapToGlobal(QPoint(300, 200)));
    QApplication::sendEvent(&dlg, &event);
    // Separators have empty object names, hence the empty entries.
    EXPECT_EQ(menuEntries,
              (QStringList{"actSearch", "actCardsGame", "actResults", "actRoads", "", "actCopy",
                           "actPaste", "actUndo", "actReturn", "", "actLanguage", "actAbout"}))
        << "\"\" is a separator";

    QString aboutTexts;
    QString readmeLink, readmeTip;
    bool readmeShown = false;
    // Same approach for the About box: the timer reads the modal dialog's title and every label's
    // text, notes the readme label's state, link and tooltip, then accepts the box.
    QTimer::singleShot(0, [&] {
        if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            aboutTexts = about->windowTitle();
            for (QLabel* label : about->findChildren<QLabel*>()) aboutTexts += label->text();
            if (auto* readme = about->findChild<QLabel*>(QStringLiteral("stcReadme"))) {
                readmeShown = readme->isVisible();
                readmeLink = readme->text();
                readmeTip = readme->toolTip();
            }
            about->accept();
        }
    });
    // Triggering the action opens the About box modally; the timer above answers it.
    Find<QAction>("actAbout")->trigger();
    EXPECT_TRUE(aboutTexts.contains(QStringLiteral("百家乐投注顾问 3.1.2")));
    EXPECT_TRUE(aboutTexts.contains(QStringLiteral("版权所有")));
    // This test runs from a build that is not installed: the box links the README of the
    // sources, a file that is there, and names it whole in the tooltip.
    const QString source =
        QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../..")).filePath(QStringLiteral("README.md"));
    // Compared by canonical path, so ".." and links in either path do not matter.
    EXPECT_EQ(QFileInfo(CAboutDlg::ReadmePath()).canonicalFilePath(),
              QFileInfo(source).canonicalFilePath());
    // The tooltip holds the README's full path, which must exist.
    EXPECT_TRUE(QFileInfo::exists(readmeTip)) << readmeTip;
    EXPECT_TRUE(readmeShown);
    // The label's link contains the fully encoded file URL of that path.
    EXPECT_TRUE(readmeLink.contains(QUrl::fromLocalFile(readmeTip).toString(QUrl::FullyEncoded)))
        << readmeLink;
}

TEST_F(MainWindow, ScreenShowsNoRemainsOfReplacedText) {
    // What is on screen after a run of partial repaints must equal a full repaint of the same
    // state: every changed cell and line took its old text away.
    QScreen* screen = dlg.screen();
    ASSERT_NE(screen, nullptr);
    // Lets pending paints run, then reads the window back from the screen as 32-bit RGB.
    auto onScreen = [&] {
        QCoreApplication::processEvents();
        return screen->grabWindow(dlg.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Skipped where reading the window back yields no image.
    if (onScreen().isNull()) GTEST_SKIP() << "this platform cannot read the window back";
    // Each batch of clicks is followed by a read-back, so partial repaints reach the screen
    // between batches.
    for (const std::string_view hands : {"BBBPB", "B", "BP", "T", "P"}) {
        ClickHands(hands);
        onScreen();
    }
    Click("m_btnBack");
    const QImage shown = onScreen();
    // A full repaint of the widget, to compare with what the piecemeal painting left on screen.
    const QImage full = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), full.size());
    EXPECT_TRUE(shown == full);
}

TEST(QtPrompter, ShowsARealMessageBox) {
    QString seen;
    // The zero timer runs inside the box's modal loop, reads its title and text, and accepts it so
    // Message returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->windowTitle() + u'|' + box->text();
            box->accept();
        }
    });
    CQtPrompter().Message(nullptr, QStringLiteral("标题"), QStringLiteral("正文"),
                          CPrompter::Icon::None);
    EXPECT_EQ(seen, QStringLiteral("标题|正文"));
}

// Enter in a Yes/No question presses the button the caller chose as its default.
TEST(QtPrompter, EnterInAQuestionPressesItsDefault) {
    for (const CPrompter::Default preset : {CPrompter::Default::Yes, CPrompter::Default::No}) {
        SCOPED_TRACE(preset == CPrompter::Default::Yes ? "Yes" : "No");
        QString pressed;
        // Handed the question box, the callback notes the default button's text and presses
        // Return.
        CModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
            pressed = box.defaultButton() ? box.defaultButton()->text() : QString();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        const bool yes = CQtPrompter().AskYesNo(nullptr, QStringLiteral("问"),
                                                QStringLiteral("替换吗？"), preset);
        // Return gives the answer of the preset default.
        EXPECT_EQ(yes, preset == CPrompter::Default::Yes);
        EXPECT_EQ(pressed, preset == CPrompter::Default::Yes ? QStringLiteral("是(&Y)")
                                                             : QStringLiteral("否(&N)"));
    }
}

TEST(QtPrompter, QuestionButtonsReadInChineseAndCaptionsStandAsGiven) {
    // Qt appends the application's display name to every caption once one is set; the program
    // sets none, so each caption reads exactly as given.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QStringList buttons;
    QString caption;
    CModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
        caption = box.windowTitle();
        for (QAbstractButton* b : box.buttons()) buttons << b->text();
    });
    // Confirm asks with OK and Cancel buttons.
    CQtPrompter().Confirm(nullptr, QStringLiteral("寻找最优参数"),
                          QStringLiteral("现在开始测试吗？"));
    EXPECT_EQ(caption, QStringLiteral("寻找最优参数"));
    // Both lists are sorted, so the check does not depend on the order the buttons are laid out
    // in.
    buttons.sort();
    QStringList expected{QStringLiteral("确定"), QStringLiteral("取消")};
    expected.sort();
    EXPECT_EQ(buttons, expected);

    // A dialog built on its own gets the same title as the main window.
    CnuvDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("百家乐投注顾问 3.1.2"));
}

namespace {

// Qt's own texts and dates are Chinese whatever the machine's language (the test program runs the
// application set-up the program runs).
TEST(QtTexts, AreChineseWhateverTheLocale) {
    // The name of month 3 as Qt gives it in the application's locale.
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("三月"));
    EXPECT_EQ(QLocale()
                  .toString(QDate(2026, 3, 1), QLocale::LongFormat)
                  .contains(QStringLiteral("2026年3月1日")),
              true)
        << QLocale().toString(QDate(2026, 3, 1), QLocale::LongFormat).toStdString();
    // Qt's file icon provider names the type of a folder.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
    // Cancel in a standard button box takes Qt's translated text.
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("取消"));
}

}  // namespace
