// SPDX-License-Identifier: MIT
#pragma once

// Whole-file helpers shared by the tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testing {

// Writes the bytes, creating the file's directory when needed.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// The file's bytes, or nothing when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes an executable sh script standing in for a tool (body without the
// #! line).
inline bool writeScript(const QString &path, const QByteArray &body)
{
    if (!writeBytes(path, "#!/bin/sh\n" + body))
        return false;
    QFile f(path);
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace testing
