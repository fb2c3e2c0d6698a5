#include "ui/AboutDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QUrl>

#include "dialogs/Product.h"
#include "ui/Artwork.h"
#include "ui_AboutDlg.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setWindowTitle(tr("关于 %1").arg(ProductName()));
    m_ui->stcIcon->setPixmap(QPixmap::fromImage(DrawIcon(32)));
    m_ui->stcProduct->setText(tr("%1 %2 版").arg(ProductName(), kProductVersion));
    m_ui->stcRights->setText(tr("版权所有 (C) 2024 nuv 开发组，保留所有权利。"));

    // A link that opens the README; a long path is shortened in its middle, whole in the tooltip.
    // A build that is neither installed nor beside its sources has no README to link.
    const QString readme = ReadmePath();
    QLabel& line = *m_ui->stcReadme;
    line.setVisible(!readme.isEmpty());
    if (readme.isEmpty()) return;
    const QString lead = tr("使用说明：");
    const QFontMetrics metrics(line.font());
    const QString shown = metrics.elidedText(readme, Qt::ElideMiddle,
                                             line.width() - metrics.horizontalAdvance(lead) - 2);
    line.setTextFormat(Qt::RichText);
    line.setText(lead + QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(QUrl::fromLocalFile(readme).toString(QUrl::FullyEncoded),
                                 shown.toHtmlEscaped()));
    line.setToolTip(readme);
    line.setTextInteractionFlags(Qt::TextBrowserInteraction);
    line.setOpenExternalLinks(true);
}

CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::ReadmePath() {
    // Installed beside the program under any prefix: <prefix>/bin/nuv, <prefix>/<docdir>/README.md.
    const QDir prefix(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString installed =
        QDir::cleanPath(prefix.filePath(QStringLiteral(NUV_DOCDIR "/README.md")));
    if (QFileInfo::exists(installed)) return installed;
    // Not installed: the README of the sources it was built from, while they are there.
    const QString source = QStringLiteral(NUV_SOURCE_README);
    return QFileInfo::exists(source) ? source : QString();
}
