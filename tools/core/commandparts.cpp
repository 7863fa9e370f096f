// SPDX-License-Identifier: MIT
#include "tools/core/commandparts.h"

#include "tools/core/shellquote.h"

namespace corvane {

// Only the program is quoted here. Every later part starts with one blank, so the text never ends
// up with a leading blank.
CommandParts::CommandParts(const QString &program) : m_text(shellQuote(program)) {}

CommandParts CommandParts::tool(const QString &kitDirectory, const QString &toolName)
{
    // This is plain concatenation, so kitDirectory needs its trailing '/' or must be empty:
    // "/sdk/bin/" and "jvc" give "/sdk/bin/jvc".
    return CommandParts(kitDirectory + toolName);
}

CommandParts &CommandParts::flag(const QString &flag)
{
    m_text += QLatin1Char(' ') + flag;
    return *this;
}

CommandParts &CommandParts::flagWithValue(const QString &flag, const QString &value)
{
    // No blank separates the switch from its value: "/OUT:" and "Hello.exe" give "/OUT:Hello.exe".
    m_text += QLatin1Char(' ') + flag + shellQuoteText(value);
    return *this;
}

CommandParts &CommandParts::option(const QString &flag, const QString &name)
{
    // This appends two parts, each after its own blank: the switch, then the quoted name.
    this->flag(flag);
    return this->name(name);
}

CommandParts &CommandParts::name(const QString &name)
{
    m_text += QLatin1Char(' ') + shellQuote(name);
    return *this;
}

CommandParts &CommandParts::word(const QString &text)
{
    m_text += QLatin1Char(' ') + shellQuoteText(text);
    return *this;
}

CommandParts &CommandParts::typed(const QString &text)
{
    // Nothing is quoted here, so shell characters in text take effect under sh.
    m_text += QLatin1Char(' ') + text;
    return *this;
}

CommandParts &CommandParts::redirectTo(const QString &file)
{
    // No blank is left between '>' and the quoted file.
    m_text += QStringLiteral(" >") + shellQuote(file);
    return *this;
}

QString joinClassPath(const QString &classLibrary, const QString &directory)
{
    // Neither part is quoted here: "/jdk/lib/classes.zip" and "/work" give
    // "/jdk/lib/classes.zip:/work".
    return classLibrary + QLatin1Char(':') + directory;
}

} // namespace corvane
