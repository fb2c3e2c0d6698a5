// The whole-shoe commands: the offer to resume the shoe of the last run, copy and paste of a
// shoe's letters, undo, and the way back from a simulated shoe to the player's.
#include <QClipboard>
#include <QGuiApplication>

#include "dialogs/Product.h"
#include "dialogs/Prompter.h"
#include "dialogs/ReasonText.h"
#include "dialogs/WaitCursor.h"
#include "engine/Side.h"
#include "ui/NuvDlg.h"

namespace {

// The result letter of a pasted character (B/P/T or Z/X/H, either case), or '\0'.
char PastedLetter(QChar c) {
    switch (c.toUpper().unicode()) {
        case u'B':
        case u'Z':
            return 'Z';
        case u'P':
        case u'X':
            return 'X';
        case u'T':
        case u'H':
            return 'H';
        default:
            return '\0';
    }
}

}  // namespace

void CnuvDlg::OfferResume() {
    if (m_opened.error == EWOULDBLOCK) {
        Prompter().Message(this, ProductName(),
                           tr("另一个窗口正在记录牌靴，这个窗口不保存牌靴记录。"),
                           CPrompter::Icon::Warning);
        return;
    }
    if (!m_opened.ok()) {
        Prompter().Message(this, ProductName(),
                           tr("无法打开牌靴记录（%1）：%2。\n这个窗口不保存牌靴记录。")
                               .arg(PathText(m_session.JournalPath()), ReasonText(m_opened)),
                           CPrompter::Icon::Warning);
        return;
    }
    if (!m_session.DamagedCopy().empty()) {
        Prompter().Message(this, ProductName(),
                           tr("牌靴记录已损坏，只读出了损坏处之前的记录；原来的文件另存为 %1。")
                               .arg(PathText(m_session.DamagedCopy())),
                           CPrompter::Icon::Warning);
    }
    const int hands = m_session.ResumableHands();
    if (hands == 0) return;

    // A shoe already begun in this window (hands entered before the question could come) is the
    // one kept; the old one goes to the history as if declined.
    const bool resume = m_shoe.m_nHandCount == 0 &&
                        Prompter().AskYesNo(this, ProductName(),
                                            tr("上次的牌靴还有%1手记录，是否恢复？").arg(hands),
                                            CPrompter::Default::Yes);
    SessionOutcome outcome;
    {
        // The shoe comes back through the pipeline as the journal's commands made it; the user
        // asked for it, so its end, if it had ended, shows in the lines and brings no message.
        CWaitCursor wait;
        outcome = resume ? m_session.Resume() : m_session.Decline();
    }
    ShowOutcome(outcome, tr("无法把上次的牌靴写入历史记录“%1”：%2。\n\n为了不丢失它，"
                            "上次的牌靴已恢复。"));
    update();
    UpdateData(false);
}

void CnuvDlg::OnUndo() {
    SessionOutcome outcome;
    {
        CWaitCursor wait;
        outcome = m_session.Undo();
    }
    ShowOutcome(outcome);
}

void CnuvDlg::OnReturnToPlayer() {
    ShowOutcome(m_session.ReturnToPlayer());
}

void CnuvDlg::OnCopyShoe() {
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(m_shoe.ResultLetters(m_shoe.m_nHandCount)));
}

void CnuvDlg::OnPasteShoe() {
    if (m_shoe.m_bSimulating) return;
    const QString text = QGuiApplication::clipboard()->text();
    std::string letters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) continue;
        const char letter = PastedLetter(text[i]);
        if (letter == '\0') {
            Prompter().Message(this, ProductName(),
                               tr("剪贴板里的第%1个字符“%2”不是牌靴记录，没有粘贴。\n"
                                  "牌靴记录只能用 B、P、T 或 Z、X、H（大小写均可）表示庄、闲、和。")
                                   .arg(i + 1)
                                   .arg(text[i]),
                               CPrompter::Icon::Warning);
            return;
        }
        letters += letter;
    }
    if (letters.empty()) {
        Prompter().Message(this, ProductName(), tr("剪贴板里没有牌靴记录。"),
                           CPrompter::Icon::None);
        return;
    }
    // The paste replaces the player's shoe, also when a simulated one is shown. The question says
    // what the letters would make: where the shoe they make ends, the rest is not entered. Yes
    // loses the shoe there is, so No is the default.
    const int playerHands = static_cast<int>(m_session.PlayerLetters().size());
    if (playerHands > 0) {
        QString question = tr("当前牌靴已有%1手记录，要用剪贴板里的%2手替换它吗？")
                               .arg(playerHands)
                               .arg(letters.size());
        CShoeEngine pasted(m_settings);
        pasted.Replay(letters);
        if (const int kept = pasted.m_nHandCount; kept < static_cast<int>(letters.size())) {
            question += tr("\n\n这一靴在第%1手结束，后面的%2手不会输入。")
                            .arg(kept)
                            .arg(static_cast<int>(letters.size()) - kept);
        }
        if (!Prompter().AskYesNo(this, ProductName(), question, CPrompter::Default::No)) return;
    }

    SessionOutcome outcome;
    {
        CWaitCursor wait;
        // As if clicked: a hand that ends the shoe shows the end-of-shoe message, and the
        // letters after it are dropped.
        outcome = m_session.Paste(letters);
    }
    ShowOutcome(outcome, tr("无法把当前牌靴写入历史记录“%1”：%2。\n\n当前牌靴没有被替换，"
                            "仍在窗口和牌靴记录中。"));
    if (outcome.refused) return;
    update();
    const int dropped = outcome.dropped;
    if (dropped > 0) {
        Prompter().Message(this, ProductName(),
                           tr("这一靴已经结束，剪贴板里还有%1手没有输入。").arg(dropped),
                           CPrompter::Icon::None);
    }
}
