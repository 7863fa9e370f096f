// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

// Quotes one part of a shell command line that the program took from a file
// or directory name (a source name, a directory, the output file), so that it
// reaches the tool as one argument, naming that file, and runs nothing. A
// name that starts with '-' or '@' gets "./" in front, so that a tool does
// not take it for an option or for a file of options. Then a part made only
// of ASCII letters, digits and "_ . / + , : = @ % -" is returned as it is,
// and so is the empty text; any other part is put in single quotes, a quote
// inside it written as '\''.
QString shellQuote(const QString &part);

// Quotes text that is not a name (a command handed to sh, a title) the same
// way, without the "./" for a leading '-' or '@'.
QString shellQuoteText(const QString &text);

// Reads back one word written by shellQuote at the start of text: either a
// quoted word ('...' pieces joined with \') or plain characters up to the
// first character in stopAt. Sets *consumed to the number of characters
// read. Returns false when a quote is not closed.
bool readShellWord(const QString &text, QChar stopAt, QString *word, qsizetype *consumed);

} // namespace corvane
