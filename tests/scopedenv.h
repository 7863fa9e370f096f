// SPDX-License-Identifier: MIT
#pragma once

// Environment changes of a test that end with the scope making them, so a
// test leaves PATH and the rest as it found them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace testing {

// Sets (or, given no value, removes) an environment variable while it
// lives and puts the old state back afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value) : ScopedEnv(name)
    {
        qputenv(m_name.constData(), value);
    }
    // Removes the variable while it lives.
    explicit ScopedEnv(const char *name)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_wasSet)
            qputenv(m_name.constData(), m_old);
        else
            qunsetenv(m_name.constData());
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    QByteArray m_name;
    bool m_wasSet = false;
    QByteArray m_old;
};

// Puts dir in front of PATH (or makes it the whole PATH) while it lives.
class ScopedPath
{
public:
    enum Mode
    {
        Prepend,
        Replace
    };
    explicit ScopedPath(const QString &dir, Mode mode = Prepend)
        : m_env("PATH", mode == Replace || qgetenv("PATH").isEmpty()
                            ? QFile::encodeName(dir)
                            : QFile::encodeName(dir) + ':' + qgetenv("PATH"))
    {
    }

private:
    ScopedEnv m_env;
};

} // namespace testing
