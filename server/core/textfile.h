// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Whole text files. A file is read as UTF-8 when it is valid UTF-8 and
// otherwise byte for byte as Latin-1, and it is written back in the form it
// has on disk, so loading and saving a file never changes a byte of it.
// Failures throw quorlit::RunTimeError.
namespace quorlit {

enum class TextForm
{
    Utf8,
    Latin1
};

// The form in which `bytes` are read: Latin-1 when they are not valid UTF-8.
TextForm formOf(const QByteArray &bytes);

// The text of `bytes` in their form; a leading byte order mark is kept.
QString decodeText(const QByteArray &bytes);

// The bytes of `text` in `form`; a text with characters beyond Latin-1 is
// always written as UTF-8.
QByteArray encodeText(const QString &text, TextForm form);

// Replaces the file's contents atomically with the text followed by one
// CR LF, unless the text already ends with a line end (CR LF or LF). A file
// that does not exist is created; on failure the old file stays as it was.
void TextFileSaver(const QString &PathAFile, const QString &DataToSave);

// Adds the text and CR LF at the file's end, creating the file where it does
// not exist. The file's form is judged from its first and last 64 KB; text
// that a Latin-1 file cannot hold turns the whole file into UTF-8 in one
// atomic replace. On failure the file keeps its old bytes.
void TextFileSaveAppend(const QString &PathAFile, const QString &DataToSave);

// The whole file as text, every line end included. A missing file is created
// empty (and stays on disk); an empty file gives an empty text. A file larger
// than one answer can carry fails with "out of string space" unread.
QString TextFileOpener(const QString &PathAFile);

} // namespace quorlit
