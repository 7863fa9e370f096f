// SPDX-License-Identifier: MIT
#include "editor/core/recoverycopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// The first line tells a recovery copy from any other file; the version
// changes only when an older program could no longer read the file right.
// New header fields need no new version: unknown fields are skipped.
constexpr QByteArrayView Magic = "Corvane recovery copy\n";
// parseHeader accepts versions 1 through this value; a file that names a higher one is refused as
// written by a newer version, and one with no version field keeps -1 and fails as incomplete.
constexpr int Version = 1;
// "\nsha1=" + 40 hex digits + "\n", after the text.
constexpr QByteArrayView TrailerStart = "\nsha1=";
// Six bytes of TrailerStart, the 40 hex digits of a SHA-1 sum and the closing newline, 47 bytes in
// all.
constexpr qsizetype TrailerSize = 6 + 40 + 1;
// The header holds two paths at most, percent-encoded: far less than this.
constexpr qsizetype MaxHeaderSize = 64 * 1024;

// The stamp is kept as named fields, one per member of FileStamp, so that a
// field added to FileStamp is one more row here and no change of format.
struct StampField
{
    QByteArrayView name;
    qint64 (*get)(const FileStamp &);
    void (*set)(FileStamp &, qint64);
};

// The order of the rows is the order in which encodeRecoveryCopy writes the stamp fields and
// originalState compares them.
const std::array<StampField, 3> StampFields{{
    {"stamp.exists", [](const FileStamp &s) { return qint64(s.exists); },
     [](FileStamp &s, qint64 v) {
         // Any nonzero stored value reads back as an existing file.
         s.exists = v != 0;
     }},
    {"stamp.size", [](const FileStamp &s) { return s.size; },
     [](FileStamp &s, qint64 v) {
         s.size = v;
     }},
    {"stamp.modified-ns", [](const FileStamp &s) { return s.modifiedNs; },
     [](FileStamp &s, qint64 v) {
         s.modifiedNs = v;
     }},
}};
// Fails the build when the size of FileStamp changes, so that whoever changes it sees this table
// too.
static_assert(sizeof(FileStamp) == 24,
              "every member of FileStamp needs a row in StampFields, or a copy loses it");

QByteArray percent(const QByteArray &bytes)
{
    // Only '/' is kept as it is besides the unreserved characters, so '=', '%' and newlines in a
    // value are encoded and can never end a field or the header.
    return bytes.toPercentEncoding("/");
}

QByteArray checksum(QByteArrayView bytes)
{
    // Lowercase hex, the same form decodeRecoveryCopy compares against, so both sides are computed
    // by this one function.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

RecoveryRead failed(const QString &why)
{
    RecoveryRead read;
    read.error = why;
    return read;
}

QString damaged(const char *what)
{
    return QStringLiteral("damaged (%1)").arg(QLatin1String(what));
}

struct Header
{
    RecoveryRead read;
    // textBytes stays -1 until a valid "text-bytes" field is seen, which the completeness check
    // relies on.
    qsizetype headerSize = 0; // bytes up to and including the empty line
    qint64 textBytes = -1;
};

// Reads the header fields from the start of a file.
Header parseHeader(QByteArrayView start)
{
    Header h;
    if (!start.startsWith(Magic)) {
        h.read = failed(QStringLiteral("not a recovery copy"));
        return h;
    }
    // The search starts at the magic line's own newline, so a header with no fields
    // ("...copy\n\n") still has an end; end is then the index of the newline that closes the last
    // field.
    const qsizetype end = start.indexOf(QByteArrayView("\n\n"), Magic.size() - 1);
    if (end < 0) {
        // Without an end inside MaxHeaderSize bytes the header is too long; when fewer bytes were
        // given, the file itself stopped early.
        h.read = failed(start.size() >= MaxHeaderSize ? damaged("its header has no end")
                                                      : QStringLiteral("truncated"));
        return h;
    }
    // Counts both newlines, so the text starts exactly at headerSize.
    h.headerSize = end + 2;
    RecoveryCopy &copy = h.read.copy;
    int version = -1;
    bool haveTitle = false, haveUtf8 = false, haveLineEnd = false, haveWritten = false;
    // From after the magic line up to and including the last field's newline; empty when there are
    // no fields.
    const QByteArrayView fields = start.sliced(Magic.size(), end + 1 - Magic.size());
    // The piece after the final newline is empty and skipped by the check below.
    for (const QByteArray &line : fields.toByteArray().split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf('=');
        // No '=' at all, or an empty key, makes the line unreadable.
        if (eq <= 0) {
            h.read = failed(damaged("its header cannot be read"));
            return h;
        }
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        bool ok = true;
        if (key == "version") {
            // A key given twice keeps its last value.
            version = value.toInt(&ok);
        } else if (key == "title") {
            copy.title = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
            haveTitle = true;
        } else if (key == "file") {
            // Kept as raw bytes, so a file name that is not valid UTF-8 survives the round trip
            // unchanged.
            copy.filePathName = QByteArray::fromPercentEncoding(value);
        } else if (key == "utf8") {
            ok = value == "1" || value == "0";
            // Set even when invalid; the !ok check below returns before the value is used.
            copy.form.utf8 = value == "1";
            haveUtf8 = true;
        } else if (key == "line-end") {
            ok = value == "crlf" || value == "lf";
            copy.form.lineEnd = value == "lf" ? LineEnd::Lf : LineEnd::CrLf;
            haveLineEnd = true;
        } else if (key == "written") {
            copy.written = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
            ok = copy.written.isValid();
            haveWritten = true;
        } else if (key == "text-bytes") {
            h.textBytes = value.toLongLong(&ok);
            // A negative byte count would make the size check meaningless, so it is refused.
            ok = ok && h.textBytes >= 0;
        } else {
            // Keys that match no stamp field fall through with ok still true and are skipped; a
            // matched key is recorded so that originalState compares only fields this copy held.
            for (const StampField &field : StampFields) {
                if (key == field.name) {
                    field.set(copy.stamp, value.toLongLong(&ok));
                    copy.stampFields.append(key);
                }
            }
        }
        // Any other field was added by a later version: skipped.
        if (!ok) {
            h.read = failed(damaged("its header cannot be read"));
            return h;
        }
    }
    if (version > Version) {
        h.read = failed(QStringLiteral("written by a newer version of Corvane"));
        return h;
    }
    // "file" and the stamp fields are not required: a missing file field leaves the copy untitled.
    if (version < 1 || !haveTitle || !haveUtf8 || !haveLineEnd || !haveWritten || h.textBytes < 0) {
        h.read = failed(damaged("its header is incomplete"));
        return h;
    }
    return h;
}

// Whether a file of fileSize bytes holds exactly what the header says.
QString sizeError(const Header &h, qint64 fileSize)
{
    // Example: a header of 200 bytes and 1000 text bytes need a file of exactly 200 + 1000 + 47 =
    // 1247 bytes.
    const qint64 expected = h.headerSize + h.textBytes + TrailerSize;
    if (fileSize < expected)
        return QStringLiteral("truncated");
    if (fileSize > expected)
        return damaged("it is longer than its header says");
    return QString();
}

// The first bytes of a regular file (never waiting on a FIFO or a device)
// and its size. An empty error on success.
QString readStart(const QString &path, qsizetype limit, QByteArray *start, qint64 *size)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO; fstat then rejects anything that is not a
    // regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? QStringLiteral("no longer there")
                               : QStringLiteral("cannot be read: %1").arg(qt_error_string(errno));
    struct stat st
    {
    };
    QString error;
    if (::fstat(fd, &st) != 0) {
        error = QStringLiteral("cannot be read: %1").arg(qt_error_string(errno));
    } else if (!S_ISREG(st.st_mode)) {
        error = QStringLiteral("not a recovery copy");
    } else {
        // Reads at most limit bytes of the size seen by fstat; a file that shrinks afterwards ends
        // the loop at n == 0 with fewer bytes.
        QByteArray data(qMin(qsizetype(st.st_size), limit), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::pread(fd, data.data() + done, size_t(data.size() - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = QStringLiteral("cannot be read: %1").arg(qt_error_string(errno));
                break;
            }
            if (n == 0)
                break;
            done += n;
        }
        // Keeps only the bytes actually read, so a file cut short meanwhile is later reported as
        // truncated.
        data.truncate(done);
        *start = data;
        *size = qint64(st.st_size);
    }
    ::close(fd);
    return error;
}

} // namespace

QString RecoveryCopy::filePath() const
{
    return QFile::decodeName(filePathName);
}

bool RecoveryCopy::filePathIsExact() const
{
    // The round trip through text gives back the same bytes only when the stored name decodes
    // exactly.
    return QFile::encodeName(filePath()) == filePathName;
}

QString RecoveryCopy::displayName() const
{
    return filePathName.isEmpty() ? QStringLiteral("Untitled") : filePath();
}

QByteArray recoveryFilePathName(const QString &title)
{
    // Matches "Untitled" and "Untitled:" with a number, such as "Untitled:3"; neither names a
    // file.
    static const QRegularExpression untitled(QStringLiteral("^Untitled(:[0-9]+)?$"));
    if (title.isEmpty() || untitled.match(title).hasMatch())
        return QByteArray();
    return QFile::encodeName(QDir::cleanPath(QFileInfo(title).absoluteFilePath()));
}

QByteArray encodeRecoveryCopy(const RecoveryCopy &copy)
{
    const QByteArray text = copy.text.toUtf8();
    QByteArray out;
    // The extra 1024 bytes make room for the header and the trailer.
    out.reserve(text.size() + 1024);
    out += Magic;
    out += "version=" + QByteArray::number(Version) + '\n';
    out += "title=" + percent(copy.title.toUtf8()) + '\n';
    out += "file=" + percent(copy.filePathName) + '\n';
    out += copy.form.utf8 ? "utf8=1\n" : "utf8=0\n";
    out += copy.form.lineEnd == LineEnd::Lf ? "line-end=lf\n" : "line-end=crlf\n";
    for (const StampField &field : StampFields)
        out += field.name.toByteArray() + '=' + QByteArray::number(field.get(copy.stamp)) + '\n';
    // A copy without a time is stamped now, so every file carries the written field that
    // parseHeader requires.
    const QDateTime written =
        copy.written.isValid() ? copy.written : QDateTime::currentDateTimeUtc();
    out += "written=" + written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    // The count is of UTF-8 bytes, not of QString characters, since the reader slices bytes.
    out += "text-bytes=" + QByteArray::number(text.size()) + '\n';
    out += '\n';
    out += text;
    // The sum covers the header and the text, the same range decodeRecoveryCopy hashes.
    const QByteArray sum = checksum(out);
    out += TrailerStart;
    out += sum;
    out += '\n';
    return out;
}

RecoveryRead decodeRecoveryHeader(const QByteArray &start, qint64 fileSize)
{
    // Only the first MaxHeaderSize bytes are searched for the header end, however much was read.
    Header h = parseHeader(QByteArrayView(start).first(qMin(start.size(), MaxHeaderSize)));
    if (!h.read.ok())
        return h.read;
    if (const QString error = sizeError(h, fileSize); !error.isEmpty())
        return failed(error);
    return h.read;
}

RecoveryRead decodeRecoveryCopy(const QByteArray &bytes)
{
    Header h = parseHeader(QByteArrayView(bytes).first(qMin(bytes.size(), MaxHeaderSize)));
    if (!h.read.ok())
        return h.read;
    if (const QString error = sizeError(h, bytes.size()); !error.isEmpty())
        return failed(error);
    // sizeError has already made the size exact, so the trailer starts right after the text.
    const qsizetype body = bytes.size() - TrailerSize;
    const QByteArrayView trailer = QByteArrayView(bytes).sliced(body);
    if (!trailer.startsWith(TrailerStart) || !trailer.endsWith("\n") ||
        trailer.sliced(TrailerStart.size(), 40) != checksum(QByteArrayView(bytes).first(body)))
        return failed(damaged("its checksum does not match"));
    h.read.copy.text = QString::fromUtf8(bytes.constData() + h.headerSize, h.textBytes);
    return h.read;
}

RecoveryRead readRecoveryCopy(const QString &path)
{
    QByteArray bytes;
    qint64 size = 0;
    // No limit: the whole file is read, as decodeRecoveryCopy needs the text and trailer.
    const qsizetype all = std::numeric_limits<qsizetype>::max();
    if (const QString error = readStart(path, all, &bytes, &size); !error.isEmpty())
        return failed(error);
    return decodeRecoveryCopy(bytes);
}

RecoveryRead readRecoveryHeader(const QString &path)
{
    QByteArray start;
    qint64 size = 0;
    if (const QString error = readStart(path, MaxHeaderSize, &start, &size); !error.isEmpty())
        return failed(error);
    return decodeRecoveryHeader(start, size);
}

OriginalState originalState(const RecoveryCopy &copy)
{
    if (copy.filePathName.isEmpty())
        return OriginalState::Untitled;
    // Checked before the file is looked at, since an inexact name could lead to a different file.
    if (!copy.filePathIsExact())
        return OriginalState::NameNotUtf8;
    const QFileInfo info(copy.filePath());
    if (!info.exists())
        return OriginalState::Missing;
    if (info.isDir())
        return OriginalState::NowAFolder;
    if (!info.isFile())
        return OriginalState::NotAFile;
    const FileStamp now = fileStamp(copy.filePath());
    for (const StampField &field : StampFields) {
        // Only fields the copy held are compared, so a copy that holds none counts as unchanged
        // whenever its file exists.
        if (copy.stampFields.contains(field.name) && field.get(copy.stamp) != field.get(now))
            return OriginalState::ChangedOnDisk;
    }
    return OriginalState::Unchanged;
}

QString describeOriginalState(OriginalState state)
{
    switch (state) {
    case OriginalState::Untitled:
    case OriginalState::Unchanged:
        return QString();
    case OriginalState::ChangedOnDisk:
        return QStringLiteral("its file changed on disk since");
    case OriginalState::Missing:
        return QStringLiteral("its file was deleted or moved");
    case OriginalState::NowAFolder:
        return QStringLiteral("its path is now a folder");
    case OriginalState::NotAFile:
        return QStringLiteral("its path is no longer a file");
    case OriginalState::NameNotUtf8:
        return QStringLiteral("its file name is not valid UTF-8; the text comes back untitled");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

} // namespace corvane
