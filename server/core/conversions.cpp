// SPDX-License-Identifier: MIT
#include "conversions.h"

#include "transfer.h"

#include <algorithm>

namespace quorlit {

namespace {

const QChar CR = u'\r';
const QChar LF = u'\n';

// Reports progress every `step` characters: calls it when `done` has passed
// the next mark.
class ProgressMarks
{
public:
    // m_progress is held by reference, so the caller's function must outlive the marks. m_next
    // starts one step in, so the first report comes only after a full step of characters.
    ProgressMarks(qsizetype n, const ProgressFn &progress)
        : m_progress(progress), m_step(progressStep(n)), m_next(m_step)
    {
    }

    void reach(qsizetype done)
    {
        // With an empty ProgressFn, every call returns here.
        if (done < m_next || !m_progress)
            return;
        m_progress(done);
        // The next mark counts from where this report was made. A jump over several marks
        // therefore gives a single report.
        m_next = done + m_step;
    }

private:
    const ProgressFn &m_progress;
    qsizetype m_step;
    qsizetype m_next;
};

} // namespace

// For n = 32 Mi characters the step is 1 Mi. For n = 100 000 it is the floor of 65 536, so there
// is one report. A text shorter than 65 536 never reaches the first mark.
qsizetype progressStep(qsizetype n)
{
    // About 32 reports for a long text, and none inside small pieces.
    return std::max<qsizetype>(n / 32, 64 * 1024);
}

QString RmvHtml(const QString &WithHTML, const ProgressFn &progress)
{
    const qsizetype n = WithHTML.size();
    ProgressMarks marks(n, progress);
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        // The text up to the next '<' is copied whole, and then the cursor jumps past the matching
        // '>'. For "a<b>c", "a" is copied, i moves to 4, and then "c" is copied.
        const qsizetype tag = WithHTML.indexOf(u'<', i);
        const qsizetype textEnd = tag < 0 ? n : tag;
        out.append(QStringView(WithHTML).sliced(i, textEnd - i));
        if (tag < 0) {
            i = n;
        } else {
            const qsizetype close = WithHTML.indexOf(u'>', tag + 1);
            // A '<' with no '>' after it drops the rest of the text.
            i = close < 0 ? n : close + 1;
        }
        marks.reach(i);
    }
    return out;
}

QString CTextUnxToDos(const QString &UnxText, const ProgressFn &progress)
{
    const qsizetype n = UnxText.size();
    ProgressMarks marks(n, progress);
    const QStringView in(UnxText);
    QString out;
    // One eighth extra is reserved for the added CRs, plus a little slack.
    out.reserve(n + n / 8 + 16);
    // Jump from line end to line end; the runs between are copied whole.
    qsizetype nextCr = in.indexOf(CR);
    qsizetype nextLf = in.indexOf(LF);
    qsizetype runStart = 0;
    while (nextCr >= 0 || nextLf >= 0) {
        // Two searches run side by side, and the earlier of the pending CR and LF is handled. The
        // other index is kept for the next round.
        const bool isCr = nextLf < 0 || (nextCr >= 0 && nextCr < nextLf);
        const qsizetype i = isCr ? nextCr : nextLf;
        bool inPair;
        if (isCr) {
            // A CR followed by LF is part of a pair; it stays inside the run and is copied later
            // with it.
            inPair = i + 1 < n && in[i + 1] == LF;
            nextCr = in.indexOf(CR, i + 1);
        } else {
            // The same pair test seen from the LF side. For "a\nb\r\nc", the LF at 1 is lone and
            // gives "a\r\n"; the CR at 3 and the LF at 4 are paired, so the tail "b\r\nc" is
            // copied as it is.
            inPair = i > 0 && in[i - 1] == CR;
            nextLf = in.indexOf(LF, i + 1);
        }
        if (!inPair) {
            // A lone line end: the run before it, then CR LF in its place.
            out.append(in.sliced(runStart, i - runStart));
            out.append(QStringLiteral("\r\n"));
            // The run starts past the lone character, because CR LF has already taken its place.
            runStart = i + 1;
        }
        marks.reach(i);
    }
    // Copies the text after the last lone line end, or the whole text when there was none.
    out.append(in.sliced(runStart));
    return out;
}

QString CLAddtoBbgn(const QString &curText, const QString &addText, const ProgressFn &progress)
{
    const qsizetype n = curText.size();
    ProgressMarks marks(n, progress);
    QString out;
    out.reserve(n);
    qsizetype runStart = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype lf = curText.indexOf(LF, from);
        if (lf < 0)
            break;
        // Only an LF preceded by CR counts. addText goes right after that LF: "x\r\ny" with "> "
        // gives "x\r\n> y". A text ending in CR LF gets addText at its very end.
        if (lf > 0 && curText.at(lf - 1) == CR) {
            out.append(QStringView(curText).sliced(runStart, lf + 1 - runStart));
            out.append(addText);
            runStart = lf + 1;
        }
        from = lf + 1;
        marks.reach(from);
    }
    out.append(QStringView(curText).sliced(runStart));
    return out;
}

// Runs the same loop as RmvHtml but adds up the UTF-8 size of each copied slice. The two must
// change together, or the size check will disagree with the result.
qsizetype RmvHtmlSize(QStringView WithHTML)
{
    const qsizetype n = WithHTML.size();
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype tag = WithHTML.indexOf(u'<', i);
        const qsizetype textEnd = tag < 0 ? n : tag;
        bytes += utf8Size(WithHTML.sliced(i, textEnd - i));
        if (tag < 0)
            break;
        const qsizetype close = WithHTML.indexOf(u'>', tag + 1);
        i = close < 0 ? n : close + 1;
    }
    return bytes;
}

qsizetype CTextUnxToDosSize(QStringView UnxText)
{
    // Each lone CR or LF gains one byte; CR LF pairs stay as they are.
    const qsizetype n = UnxText.size();
    qsizetype lone = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = UnxText[i];
        // Uses the same pair test as CTextUnxToDos. Each lone end becomes CR LF, which is one more
        // ASCII byte.
        if (ch == CR && !(i + 1 < n && UnxText[i + 1] == LF))
            ++lone;
        else if (ch == LF && !(i > 0 && UnxText[i - 1] == CR))
            ++lone;
    }
    return utf8Size(UnxText) + lone;
}

qsizetype CLAddtoBbgnSize(QStringView curText, QStringView addText)
{
    // The number of "\r\n" matches equals the number of LFs preceded by CR, which are exactly the
    // places where CLAddtoBbgn inserts. Two pairs with addText "> " add 4 bytes.
    const qsizetype pairs = curText.count(QStringLiteral("\r\n"));
    return utf8Size(curText) + pairs * utf8Size(addText);
}

} // namespace quorlit
