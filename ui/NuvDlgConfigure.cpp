// The configuration dialog for the eight settings (button "配置(&A)").
#include <QFile>

#include "dialogs/Prompter.h"
#include "settings/ConfigDlg.h"
#include "settings/SettingsStore.h"
#include "ui/NuvDlg.h"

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
        Prompter().Message(this, QStringLiteral("配置信息"),
                           QStringLiteral("设置没有保存到“%1”：%2\n\n新的设置只在这次运行中有效。")
                               .arg(QFile::decodeName(QByteArray::fromStdString(unsaved.path)),
                                    QString::fromStdString(unsaved.reason)),
                           CPrompter::Icon::Warning);
    }
    // New limits or stop rules may end or reopen the shoe, and change the amounts advised.
    RecordChanged();
}
