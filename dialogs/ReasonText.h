#pragma once

#include <QString>

#include "platform/FileAccess.h"

#include <filesystem>

// Why a file operation failed, for a message: the system's reason and the file layers' own in
// Chinese for the common ones, whatever the machine's language; a rare one as it is.
QString ReasonText(const FileResult& result);
// The reason for an errno value alone.
QString ReasonText(int error);
// A file's path as a message names it (the file system's bytes decoded as Qt does).
QString PathText(const std::filesystem::path& path);
