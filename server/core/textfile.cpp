#include "textfile.h"

#include "runtimeerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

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

// The form of the file as it is now; a missing, empty or unreadable file
// counts as UTF-8.
TextForm formOnDisk(const QString &path)
{
    Descriptor fd(openFile(path, O_RDONLY));
    if (!fd.valid())
        return TextForm::Utf8;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return TextForm::Utf8;
    try {
        return formOf(readAll(fd.get(), path));
    } catch (const RunTimeError &) {
        return TextForm::Utf8;
    }
}

bool endsWithLineEnd(const QString &text)
{
    return text.endsWith(u'\n');
}

void writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return decoder.hasError() ? TextForm::Latin1 : TextForm::Utf8;
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QByteArray encodeText(const QString &text, TextForm form)
{
    if (form == TextForm::Latin1) {
        const bool fits =
            std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 0xFF; });
        if (fits)
            return text.toLatin1();
    }
    return text.toUtf8();
}

void TextFileSaver(const QString &PathAFile, const QString &DataToSave)
{
    requirePath(PathAFile);
    const QByteArray native = QFile::encodeName(PathAFile);
    struct stat st;
    if (::stat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw RunTimeError(PathFileAccessError, PathAFile);
    } else {
        const int err = errno;
        if (err != ENOENT)
            throw fileError(err, PathAFile);
        const QByteArray dir = QFile::encodeName(QFileInfo(PathAFile).absolutePath());
        if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw RunTimeError(PathNotFound, PathAFile);
    }

    const QString text = endsWithLineEnd(DataToSave) ? DataToSave : DataToSave + LineEnd;
    const QByteArray bytes = encodeText(text, formOnDisk(PathAFile));

    QSaveFile file(PathAFile);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int err = errno;
        throw err ? fileError(err, PathAFile) : RunTimeError(PathFileAccessError, PathAFile);
    }
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const int err = errno;
        throw err == ENOSPC || err == EDQUOT ? RunTimeError(DiskFull, PathAFile)
                                             : RunTimeError(DeviceIoError, PathAFile);
    }
}

void TextFileSaveAppend(const QString &PathAFile, const QString &DataToSave)
{
    requirePath(PathAFile);
    Descriptor fd(openFile(PathAFile, O_WRONLY | O_APPEND | O_CREAT));
    if (!fd.valid())
        throw fileError(errno, PathAFile);
    requireRegular(fd.get(), PathAFile);

    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        throw fileError(errno, PathAFile);
    const off_t oldLength = st.st_size;

    const QByteArray bytes = encodeText(DataToSave + LineEnd, formOnDisk(PathAFile));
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
    return decodeText(readAll(fd.get(), PathAFile));
}

} // namespace quorlit
