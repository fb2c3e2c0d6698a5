/*
 * Implements the prompter with real Qt dialogs. Each method builds its dialog on the stack, gives
 * it an object name, runs it modally with exec and maps the button pressed to a bool or a file
 * name. A progress box is a CQtProgress that owns a QProgressDialog of 1000 steps, shown in its
 * constructor and closed when the caller drops the returned object. DefaultPrompter hands out one
 * shared instance.
 */
#include "dialogs/Prompter.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

// The dialog is a member, so destroying this object removes the box.
class CQtProgress final : public CProgress {
public:
    // A fraction becomes the nearest step: 0.4567 gives lround(456.7), which is 457.
    static constexpr int kSteps = 1000;

    CQtProgress(QWidget* parent, const QString& caption, const QString& label)
        : m_dialog(label, QCoreApplication::translate("Prompter", "取消"), 0, kSteps, parent) {
        m_dialog.setObjectName(QStringLiteral("progressDialog"));
        m_dialog.setWindowTitle(caption);
        // Window-modal blocks input to the parent's window only, not to the whole application.
        m_dialog.setWindowModality(Qt::WindowModal);
        // Shown and closed by this object alone, never on its own timer or at the last step.
        m_dialog.setMinimumDuration(0);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setValue(0);
        m_dialog.show();
    }

    // Out-of-range fractions are clamped, so 1.5 shows 1000 and -0.2 shows 0. Once cancelled, the
    // bar is no longer moved and every later call returns false.
    bool Update(double fraction) override {
        if (!Cancelled()) {
            const double clamped = std::clamp(fraction, 0.0, 1.0);
            m_dialog.setValue(static_cast<int>(std::lround(clamped * kSteps)));
        }
        return !Cancelled();
    }

private:
    // Cancel, Escape and the close box all end in a cancelled or hidden box.
    bool Cancelled() const { return m_dialog.wasCanceled() || !m_dialog.isVisible(); }

    QProgressDialog m_dialog;
};

}  // namespace

// Only Icon::Warning shows an icon. exec returns when the user closes the box.
void CQtPrompter::Message(QWidget* parent, const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption,
                    text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

void ConfigureBitmapSaveDialog(QFileDialog& dialog) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QCoreApplication::translate("Prompter", "位图文件 (*.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // Passing false turns the overwrite question on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
}

QString CQtPrompter::SaveBitmapFileName(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("saveDialog"));
    ConfigureBitmapSaveDialog(dialog);
    // A cancelled dialog or one with no selection gives an empty QString, which callers read as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool CQtPrompter::Confirm(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    box.setObjectName(QStringLiteral("questionBox"));
    // Any way out other than the OK button, such as Cancel or Escape, gives false.
    return box.exec() == QMessageBox::Ok;
}

bool CQtPrompter::AskYesNo(QWidget* parent, const QString& caption, const QString& text,
                           Default preset) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setObjectName(QStringLiteral("yesNoBox"));
    // The preset picks the button that Enter presses.
    box.setDefaultButton(preset == Default::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::unique_ptr<CProgress> CQtPrompter::ShowProgress(QWidget* parent, const QString& caption,
                                                     const QString& label) {
    // Ownership passes to the caller. The box is already visible when this returns.
    return std::make_unique<CQtProgress>(parent, caption, label);
}

// A function-local static, built on the first call and shared for the rest of the program.
CPrompter& DefaultPrompter() {
    static CQtPrompter prompter;
    return prompter;
}
