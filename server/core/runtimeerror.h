// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorlit {

// The run-time error numbers that the server hands back to its callers.
enum ErrorNumber : int
{
    InvalidArgument = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    OutOfStringSpace = 14,
    BadFileName = 52,
    FileNotFound = 53,
    DeviceIoError = 57,
    DiskFull = 61,
    TooManyFiles = 67,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// The standard text of an error number ("invalid argument" for 5).
QString errorText(int number);

// A failed step of a server method. It ends the method at once; the caller
// gets message(), which starts with the number: "76: path not found: /x/y".
class RunTimeError : public std::exception
{
public:
    explicit RunTimeError(int number, const QString &detail = {});

    int number() const { return m_number; }
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_message;
    QByteArray m_what;
};

// The error for a failed open or create of `path`, from the errno value.
RunTimeError fileError(int errnoValue, const QString &path);

} // namespace quorlit
