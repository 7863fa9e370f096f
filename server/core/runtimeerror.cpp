// SPDX-License-Identifier: MIT
#include "runtimeerror.h"

#include <cerrno>

namespace quorlit {

QString errorText(int number)
{
    // Each ErrorNumber value has its own text. Any other number, such as 1000, gets the general
    // application text.
    switch (number) {
    case InvalidArgument:
        return QStringLiteral("invalid argument");
    case Overflow:
        return QStringLiteral("overflow");
    case OutOfMemory:
        return QStringLiteral("out of memory");
    case SubscriptOutOfRange:
        return QStringLiteral("subscript out of range");
    case TypeMismatch:
        return QStringLiteral("type mismatch");
    case OutOfStringSpace:
        return QStringLiteral("out of string space");
    case BadFileName:
        return QStringLiteral("bad file name or number");
    case FileNotFound:
        return QStringLiteral("file not found");
    case DeviceIoError:
        return QStringLiteral("device I/O error");
    case DiskFull:
        return QStringLiteral("disk full");
    case TooManyFiles:
        return QStringLiteral("too many files");
    case PathFileAccessError:
        return QStringLiteral("path/file access error");
    case PathNotFound:
        return QStringLiteral("path not found");
    default:
        return QStringLiteral("application-defined or object-defined error");
    }
}

// The message is "number: text", with ": detail" added when a detail is given. RunTimeError(53,
// "/x") gives "53: file not found: /x".
RunTimeError::RunTimeError(int number, const QString &detail)
    : m_number(number),
      m_message(QString::number(number) + QStringLiteral(": ") + errorText(number))
{
    if (!detail.isEmpty())
        m_message += QStringLiteral(": ") + detail;
    // what() returns a pointer into m_what, so a UTF-8 copy is kept that lives as long as the
    // error object.
    m_what = m_message.toUtf8();
}

RunTimeError fileError(int errnoValue, const QString &path)
{
    // ENOENT and ENOTDIR both give 76, so a missing directory and a missing file are reported
    // alike.
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        return RunTimeError(PathNotFound, path);
    // A full disk and an exceeded quota both give 61.
    case ENOSPC:
    case EDQUOT:
        return RunTimeError(DiskFull, path);
    case EIO:
        return RunTimeError(DeviceIoError, path);
    case EMFILE:
    case ENFILE:
        return RunTimeError(TooManyFiles, path);
    case ENAMETOOLONG:
        return RunTimeError(BadFileName, path);
    default:
        // EACCES, EPERM, EROFS, EISDIR, ETXTBSY, ENXIO, ELOOP and the rest.
        return RunTimeError(PathFileAccessError, path);
    }
}

} // namespace quorlit
