#pragma once

#include <QString>

namespace corvane {

// Quotes one part of a shell command line that the program took from a file
// or directory name (a source name, a directory, the output file), so that it
// reaches the tool as one argument and runs nothing. A part made only of
// ASCII letters, digits and "_ . / + , : = @ % -" is returned unchanged, and
// so is the empty text; any other part is put in single quotes, a quote
// inside it written as '\''.
QString shellQuote(const QString &part);

// Reads back one word written by shellQuote at the start of text: either a
// quoted word ('...' pieces joined with \') or plain characters up to the
// first character in stopAt. Sets *consumed to the number of characters
// read. Returns false when a quote is not closed.
bool readShellWord(const QString &text, QChar stopAt, QString *word, qsizetype *consumed);

} // namespace corvane
