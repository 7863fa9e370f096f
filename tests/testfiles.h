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

// Makes dir a kit directory in which every program the kit items of both
// kits run is a stand-in that does nothing, so that opening any item shows
// its dialog. Returns dir with its trailing '/', or the empty text.
inline QString writeStandInKit(const QString &dir)
{
    const char *const programs[] = {"jvc",      "jview",   "wjview",  "appletviewer",
                                    "classvue", "javatlb", "guidgen", "jexegen",
                                    "msjavah",  "javac",   "java",    "javah"};
    const QString kit = QDir::cleanPath(dir) + QLatin1Char('/');
    for (const char *program : programs) {
        if (!writeScript(kit + QLatin1String(program), "exit 0\n"))
            return {};
    }
    return kit;
}

} // namespace testing
