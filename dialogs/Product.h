#pragma once

#include <QCoreApplication>
#include <QString>

// Names the program shows: header band, window title, message box captions, About box. The name
// is a function so that it comes in the language installed at start.
inline QString ProductName() {
    return QCoreApplication::translate("Product", "百家乐投注顾问");
}
inline const QString kProductVersion = QStringLiteral(NUV_VERSION);

// "百家乐投注顾问 3.1.2", the main window's title.
inline QString ProductTitle() {
    return ProductName() + u' ' + kProductVersion;
}
