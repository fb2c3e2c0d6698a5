// A text that the translation file below lacks: the translation check must refuse this tree.
#include <QCoreApplication>

QString Caption() {
    return QCoreApplication::translate("Window", "新的文字");
}
