// SPDX-License-Identifier: MIT
#include "textfile.h"

#include "platform/savefile.h"
#include "platform/textdecode.h"
#include "runtimeerror.h"
#include "transfer.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlit {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// Owns a file descriptor for the length of one method.
class Descriptor
{
public:
    // A negative fd stands for a failed open; it is held, never closed. Copying is deleted so each
    // descriptor is closed exactly once.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// O_NONBLOCK keeps a FIFO from blocking the server at open; only regular
// files are read or written.
constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The open is retried while a signal interrupts it. A failure returns -1 and leaves errno as open
// set it, and callers read errno right after. Mode 0666 applies only with O_CREAT, reduced by the
// umask.
int openFile(const QString &path, int flags)
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), flags | OpenFlags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void requireRegular(int fd, const QString &path)
{
    struct stat st;
    // Opening succeeds on a directory, FIFO or device too; those are refused here with 75.
    if (::fstat(fd, &st) != 0)
        throw fileError(errno, path);
    if (!S_ISREG(st.st_mode))
        throw RunTimeError(PathFileAccessError, path);
}

void requirePath(const QString &path)
{
    if (path.isEmpty())
        throw RunTimeError(PathFileAccessError);
}

// The fstat size only reserves memory. The loop reads until end of file, so a file that grows
// while it is read is still read whole. A read error other than EINTR gives 57.
QByteArray readAll(int fd, const QString &path)
{
    QByteArray bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(st.st_size);
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw RunTimeError(DeviceIoError, path);
        }
        bytes.append(buffer, got);
    }
    return bytes;
}

// How much of each end of a file decides its form.
constexpr qsizetype EndProbeBytes = 64 * 1024;

// pread leaves the file offset alone. End of file or an error ends the loop early, and the buffer
// is cut to the bytes actually read.
QByteArray readAt(int fd, off_t offset, qsizetype length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(length - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

bool isContinuation(char byte)
{
    return (uchar(byte) & 0xC0) == 0x80;
}

// Drops a UTF-8 sequence that the end of `bytes` cuts short.
void dropCutSequenceAtEnd(QByteArray &bytes)
{
    // Up to three trailing continuation bytes are counted, then the lead byte before them is
    // checked. Bytes ending in E2 82 give k 1, and lead E2 needs 3, which is more than 2, so both
    // are dropped.
    qsizetype k = 0;
    while (k < 3 && k < bytes.size() && isContinuation(bytes[bytes.size() - 1 - k]))
        ++k;
    if (k == bytes.size())
        return;
    const uchar lead = uchar(bytes[bytes.size() - 1 - k]);
    // A lead byte below 0xC0 needs 1, so nothing is dropped for ASCII.
    const qsizetype needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (needed > k + 1)
        bytes.truncate(bytes.size() - 1 - k);
}

// Drops the tail of a UTF-8 sequence that began before `bytes`.
void dropCutSequenceAtStart(QByteArray &bytes)
{
    qsizetype k = 0;
    // At most three leading continuation bytes are removed, the most that a sequence begun before
    // the window can leave.
    while (k < 3 && k < bytes.size() && isContinuation(bytes[k]))
        ++k;
    bytes.remove(0, k);
}

// The form of the file as it is now, judged from its first and last 64 KB so
// that a large file is not read whole. A missing, empty or unreadable file
// counts as UTF-8.
TextForm formFromEnds(const QString &path)
{
    Descriptor fd(openFile(path, O_RDONLY));
    if (!fd.valid())
        return TextForm::Utf8;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return TextForm::Utf8;
    // A file of up to 128 KB is read whole. For a larger one, bytes between the two 64 KB ends are
    // never looked at.
    if (st.st_size <= 2 * EndProbeBytes)
        return formOf(readAt(fd.get(), 0, qsizetype(st.st_size)));
    QByteArray head = readAt(fd.get(), 0, EndProbeBytes);
    QByteArray tail = readAt(fd.get(), st.st_size - EndProbeBytes, EndProbeBytes);
    dropCutSequenceAtEnd(head);
    dropCutSequenceAtStart(tail);
    // If either end is not valid UTF-8, the whole file counts as Latin-1.
    return formOf(head) == TextForm::Latin1 || formOf(tail) == TextForm::Latin1 ? TextForm::Latin1
                                                                                : TextForm::Utf8;
}

bool fitsLatin1(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 0xFF; });
}

// The error number of a failed whole-file save.
RunTimeError saveError(int err, const QString &problem, const QString &path)
{
    // A full disk is recognised from errno or from the system's ENOSPC or EDQUOT message appearing
    // in the problem text.
    const bool full = err == ENOSPC || err == EDQUOT ||
                      problem.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))) ||
                      problem.contains(QString::fromLocal8Bit(std::strerror(EDQUOT)));
    if (full)
        return RunTimeError(DiskFull, path);
    // The listed values are mapped through fileError. Any other value, including 0 when errno
    // stayed clear, gives 57.
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENOENT:
    case ENOTDIR:
    case EMFILE:
    case ENFILE:
    case ENAMETOOLONG:
        return fileError(err, path);
    default:
        return RunTimeError(DeviceIoError, path);
    }
}

// Replaces the whole file atomically; on failure the old file stays.
void saveWhole(const QString &path, const QByteArray &bytes)
{
    // errno is cleared first, so a value left by an earlier call is not taken as this save's
    // cause.
    errno = 0;
    const QString problem = corvane::saveToFile(path, bytes);
    if (!problem.isEmpty())
        throw saveError(errno, problem, path);
}

bool endsWithLineEnd(const QString &text)
{
    // CR LF and LF both end in '\n'. A text ending in a lone CR gets CR LF added after it.
    return text.endsWith(u'\n');
}

void writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    // write may store fewer bytes than asked, so the loop goes on from where it stopped. A full
    // disk gives 61, and anything else gives 57.
    while (left > 0) {
        const ssize_t put = ::write(fd, data, size_t(left));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            throw err == ENOSPC || err == EDQUOT ? RunTimeError(DiskFull, path)
                                                 : RunTimeError(DeviceIoError, path);
        }
        data += put;
        left -= put;
    }
}

} // namespace

TextForm formOf(const QByteArray &bytes)
{
    // The decoded text is discarded; only the flag, read after the call, decides the form.
    bool utf8 = true;
    corvane::decodeUtf8OrLatin1(bytes, &utf8);
    return utf8 ? TextForm::Utf8 : TextForm::Latin1;
}

QString decodeText(const QByteArray &bytes)
{
    return corvane::decodeUtf8OrLatin1(bytes);
}

QByteArray encodeText(const QString &text, TextForm form)
{
    // Latin-1 is kept only when every character fits; otherwise UTF-8 is written, so no character
    // is lost.
    if (form == TextForm::Latin1 && fitsLatin1(text))
        return text.toLatin1();
    return text.toUtf8();
}

void TextFileSaver(const QString &PathAFile, const QString &DataToSave)
{
    requirePath(PathAFile);
    const QByteArray native = QFile::encodeName(PathAFile);
    struct stat st;
    // stat follows symbolic links, and an existing target that is not a regular file is refused
    // before anything is written.
    if (::stat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw RunTimeError(PathFileAccessError, PathAFile);
    } else {
        const int err = errno;
        if (err != ENOENT)
            throw fileError(err, PathAFile);
        // For a missing file, its parent directory must already exist, otherwise the error is 76.
        const QByteArray dir = QFile::encodeName(QFileInfo(PathAFile).absolutePath());
        if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw RunTimeError(PathNotFound, PathAFile);
    }

    const QString text = endsWithLineEnd(DataToSave) ? DataToSave : DataToSave + LineEnd;
    // The form comes from the file as it is now, and a missing file counts as UTF-8.
    saveWhole(PathAFile, encodeText(text, formFromEnds(PathAFile)));
}

void TextFileSaveAppend(const QString &PathAFile, const QString &DataToSave)
{
    requirePath(PathAFile);
    // O_APPEND makes the write land at the file's current end. O_CREAT leaves a missing file
    // created empty, which then counts as UTF-8.
    Descriptor fd(openFile(PathAFile, O_WRONLY | O_APPEND | O_CREAT));
    if (!fd.valid())
        throw fileError(errno, PathAFile);
    requireRegular(fd.get(), PathAFile);

    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        throw fileError(errno, PathAFile);
    // The length before the write, to cut back to if the write fails.
    const off_t oldLength = st.st_size;

    // Unlike TextFileSaver, CR LF is always added, even when DataToSave already ends with a line
    // end.
    const QString addition = DataToSave + LineEnd;
    const TextForm form = formFromEnds(PathAFile);
    if (form == TextForm::Latin1 && !fitsLatin1(addition)) {
        // Such text cannot be added to a Latin-1 file as it stands: the whole
        // file becomes UTF-8 in one atomic replace, as any save would do.
        Descriptor whole(openFile(PathAFile, O_RDONLY));
        if (!whole.valid())
            throw fileError(errno, PathAFile);
        requireRegular(whole.get(), PathAFile);
        // The old bytes are decoded in their Latin-1 form and then saved whole as UTF-8. The
        // append descriptor goes unused on this path and is closed on return.
        const QString text = decodeText(readAll(whole.get(), PathAFile)) + addition;
        saveWhole(PathAFile, text.toUtf8());
        return;
    }

    const QByteArray bytes = encodeText(addition, form);
    try {
        writeAll(fd.get(), bytes, PathAFile);
    } catch (const RunTimeError &) {
        // A part written before the failure is taken back.
        [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), oldLength);
        throw;
    }
}

QString TextFileOpener(const QString &PathAFile)
{
    requirePath(PathAFile);
    // On ENOENT the file is created and then opened again. If it is gone by then, the error is 53.
    int raw = openFile(PathAFile, O_RDONLY);
    if (raw < 0 && errno == ENOENT) {
        // A missing file is created, empty, and stays on disk.
        Descriptor created(openFile(PathAFile, O_WRONLY | O_CREAT));
        if (!created.valid())
            throw fileError(errno, PathAFile);
        raw = openFile(PathAFile, O_RDONLY);
        if (raw < 0 && errno == ENOENT)
            throw RunTimeError(FileNotFound, PathAFile);
    }
    Descriptor fd(raw);
    if (!fd.valid())
        throw fileError(errno, PathAFile);
    requireRegular(fd.get(), PathAFile);
    struct stat st;
    // The byte size on disk is checked before reading, so a file over the limit is refused unread.
    if (::fstat(fd.get(), &st) == 0)
        requireTransferableSize(qsizetype(st.st_size));
    return decodeText(readAll(fd.get(), PathAFile));
}

} // namespace quorlit
