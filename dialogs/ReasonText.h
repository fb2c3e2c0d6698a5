#pragma once

#include <QString>

#include "platform/FileAccess.h"

// Why a file operation failed, for a message: the system's reason in Chinese for the common
// ones, whatever the machine's language; a reason of the program's own, or a rare one, as it is.
QString ReasonText(const FileResult& result);
// The reason for an errno value alone.
QString ReasonText(int error);
