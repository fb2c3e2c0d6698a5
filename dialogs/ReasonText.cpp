/*
 * Produces the text a message gives for a failed file operation. Common errno values and the file
 * layers' own reason strings map to Chinese texts through QCoreApplication::translate under the
 * context "ReasonText". Anything else falls back to the system's generic_category message or to
 * the reason string as it stands. PathText turns a path's native bytes into a QString with
 * QFile::decodeName.
 */
#include "dialogs/ReasonText.h"

#include <cerrno>
#include <system_error>

#include <QCoreApplication>
#include <QFile>

namespace {

// The reasons a player meets: a missing or unwritable file or folder, a full disk, another
// program holding the file.
QString ChineseReason(int error) {
    // An unlisted code returns an empty QString, which ReasonText(int) takes as the sign to use
    // the system's message. EACCES and EPERM share one text, as do EMFILE and ENFILE.
    switch (error) {
        case ENOENT:
            return QCoreApplication::translate("ReasonText", "文件或文件夹不存在");
        case EACCES:
        case EPERM:
            return QCoreApplication::translate("ReasonText", "没有权限");
        case ENOSPC:
            return QCoreApplication::translate("ReasonText", "磁盘已满");
        case EDQUOT:
            return QCoreApplication::translate("ReasonText", "超出磁盘配额");
        case EFBIG:
            return QCoreApplication::translate("ReasonText", "文件太大");
        case EROFS:
            return QCoreApplication::translate("ReasonText", "磁盘是只读的");
        case EISDIR:
            return QCoreApplication::translate("ReasonText", "这是一个文件夹");
        case ENOTDIR:
            return QCoreApplication::translate("ReasonText", "路径中有一部分不是文件夹");
        case EEXIST:
            return QCoreApplication::translate("ReasonText", "文件已存在");
        case EIO:
            return QCoreApplication::translate("ReasonText", "读写磁盘时出错");
        case EWOULDBLOCK:
            return QCoreApplication::translate("ReasonText", "文件正被另一个程序使用");
        case ENAMETOOLONG:
            return QCoreApplication::translate("ReasonText", "文件名太长");
        case ELOOP:
            return QCoreApplication::translate("ReasonText", "符号链接太多");
        case EMFILE:
        case ENFILE:
            return QCoreApplication::translate("ReasonText", "打开的文件太多");
        case ENOMEM:
            return QCoreApplication::translate("ReasonText", "内存不足");
        default:
            return {};
    }
}

// The reasons the file layers write themselves, in Chinese; an unknown one stays as it is.
QString ChineseReason(const std::string& reason) {
    // Matched by exact string equality with the file layers' constants.
    if (reason == file_reason::kNotRegularFile)
        return QCoreApplication::translate("ReasonText", "这不是一个普通文件");
    if (reason == file_reason::kReplacedWhileOpen)
        return QCoreApplication::translate("ReasonText", "文件在打开时被替换了");
    if (reason == file_reason::kNoHomeFolder)
        return QCoreApplication::translate("ReasonText", "找不到用户的主文件夹");
    // An unknown reason is passed through unchanged, untranslated.
    return QString::fromStdString(reason);
}

}  // namespace

// For example, ENOSPC gives "磁盘已满", while a code not listed above gives the system's own message
// for it.
QString ReasonText(int error) {
    const QString chinese = ChineseReason(error);
    return chinese.isEmpty() ? QString::fromStdString(std::generic_category().message(error))
                             : chinese;
}

// If the reason equals the generic message of its errno, it adds nothing, and the errno mapping is
// used instead. For example, ENOENT with that message as its reason gives "文件或文件夹不存在". Any other
// reason is one the file layers wrote and goes through the string mapping.
QString ReasonText(const FileResult& result) {
    // A reason the program wrote itself says more than the errno behind it.
    if (result.reason != std::generic_category().message(result.error))
        return ChineseReason(result.reason);
    return ReasonText(result.error);
}

QString PathText(const std::filesystem::path& path) {
    // The native path string's bytes are decoded with Qt's file-name decoding.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}
