/*
 * Turns a CShoeEngine's state into the coloured text lines the main window paints: advice for the
 * next hand and a status line. It also draws such a line fitted to its rectangle's width. All text
 * goes through QCoreApplication::translate under the context ShoeLines.
 */
#include "ui/ShoeLines.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRect>

#include "engine/ShoeEngine.h"
#include "engine/Side.h"
#include "engine/TableBets.h"
#include "ui/Fonts.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

}  // namespace

// Before kFirstAdvised hands are entered it only asks for them, and a finished shoe shows its
// total won, in red.
ShoeLine AdviceLine(const CShoeEngine& shoe) {
    const int n = shoe.m_nHandCount;
    if (n < CShoeEngine::kFirstAdvised)
        return {QCoreApplication::translate("ShoeLines", "请输入前四手"), kBlack};
    if (shoe.IsShoeOver()) {
        return {QCoreApplication::translate("ShoeLines", "本局结束,总计赢%1元")
                    .arg(static_cast<long long>(shoe.WonAmount())),
                kRed};
    }

    // n hands are entered, so the advice for the next one is stored at index n and shown to the
    // player as hand n + 1.
    const int hand = n + 1;
    const int side = shoe.m_AdviceCell[n].m_nSide;
    // Any advised side other than banker or player means sitting this hand out.
    if (side != SIDE_BANKER && side != SIDE_PLAYER) {
        return {QCoreApplication::translate("ShoeLines", "第%1手请暂停下注").arg(hand), kRed};
    }
    // Amounts in yuan are 64-bit (see BetsOf): a wrapped amount would tell the player a wrong bet.
    const TableBets bets = AdvisedBets(shoe);
    const long long advised = bets.On(side);
    const long long other = bets.Against(side);
    const bool banker = side == SIDE_BANKER;
    const int stake = shoe.m_nStake[n];
    const QColor colour = banker ? kRed : kBlue;
    // A positive opposite amount means the bet is split over both sides, and both amounts are
    // shown with the advised side first.
    if (other > 0) {
        const QString format =
            banker
                ? QCoreApplication::translate("ShoeLines", "第%1手请下注 庄%2 (庄:%3元 闲:%4元)")
                : QCoreApplication::translate("ShoeLines", "第%1手请下注 闲%2 (闲:%3元 庄:%4元)");
        return {format.arg(hand).arg(stake).arg(advised).arg(other), colour};
    }
    const QString format =
        banker ? QCoreApplication::translate("ShoeLines", "第%1手请下注 庄%2 (庄:%3元)")
               : QCoreApplication::translate("ShoeLines", "第%1手请下注 闲%2 (闲:%3元)");
    return {format.arg(hand).arg(stake).arg(advised), colour};
}

ShoeLine StatusLine(const CShoeEngine& shoe) {
    // "％" is the full-width percent sign, an ordinary character of the text.
    QString verdict = QCoreApplication::translate("ShoeLines", "正常");
    // The first matching case wins, so a finished shoe with a negative score reads 失败 even when
    // the danger count has reached its limit.
    if (shoe.IsShoeOver() && shoe.m_nScore < 0) {
        verdict = QCoreApplication::translate("ShoeLines", "失败");
    } else if (shoe.m_nDangerCount >= shoe.Settings().m_nDangerous1) {
        verdict = QCoreApplication::translate("ShoeLines", "警告");
    } else if (shoe.IsShoeOver() && shoe.m_nWinCycles > shoe.Settings().m_nWinStopNum &&
               shoe.m_nScore > 0) {
        verdict = QCoreApplication::translate("ShoeLines", "博赢");
    }
    return {QCoreApplication::translate("ShoeLines", "%1分 %2 收益率%3％ ++%4")
                .arg(shoe.m_nScore)
                .arg(verdict)
                .arg(shoe.m_nYield)
                .arg(shoe.m_nWinCycles),
            kRed};
}

void PaintShoeLine(QPainter& painter, const QRect& rect, const ShoeLine& line) {
    // A line too long for its rectangle (large table limits give seven-digit amounts) is drawn
    // smaller rather than cut off; a line that fits keeps the 15-point face.
    painter.setFont(FitToWidth(PointFont(kFaceKai, 150), line.text, rect.width()));
    painter.setPen(line.colour);
    // TextSingleLine keeps the text on one line and does not wrap it within the rectangle.
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line.text);
}
