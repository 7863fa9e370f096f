// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

// The server's whole-text conversions. Each makes one pass over the text and
// reports its position now and then, so a window can show progress without
// the reports costing more than the conversion.
namespace quorlit {

// Called with the number of input characters handled so far.
using ProgressFn = std::function<void(qsizetype done)>;

// How many characters pass between two progress reports for a text of n.
qsizetype progressStep(qsizetype n);

// Every HTML tag removed: a '<' and everything up to and including the next
// '>' (or to the end of the text when none follows). A lone '>' stays.
QString RmvHtml(const QString &WithHTML, const ProgressFn &progress = {});

// Every lone CR and every lone LF made CR LF; CR LF pairs stay as they are.
QString CTextUnxToDos(const QString &UnxText, const ProgressFn &progress = {});

// addText inserted after every CR LF; lines after a lone LF do not get it.
QString CLAddtoBbgn(const QString &curText, const QString &addText,
                    const ProgressFn &progress = {});

// The UTF-8 size of what each conversion gives, counted without building it,
// so a result too large to send is refused before the work.
qsizetype RmvHtmlSize(QStringView WithHTML);
qsizetype CTextUnxToDosSize(QStringView UnxText);
qsizetype CLAddtoBbgnSize(QStringView curText, QStringView addText);

} // namespace quorlit
