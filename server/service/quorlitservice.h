// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace quorlit {

class DirectoryPickerWindow;

// The one object /Quorlit on the session bus. Each method is served in the
// order the calls arrive, one at a time: a call that arrives while another
// runs (a conversion showing its progress) is held until that one has
// returned. The directory picker is the exception: its answer is sent when
// the user has finished with it (a delayed reply), and meanwhile every other
// call, of any caller, is served as usual. The server ends once every caller
// has left the bus, no call is running and no window is open. A picker whose
// caller leaves the bus is closed.
class QuorlitService : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    static constexpr char ObjectPath[] = "/Quorlit";
    static constexpr char ErrorName[] = "Quorlib.Quorlit.Error";

    // `windowsShown`: false when the server runs without a display, so the
    // picker cannot be used.
    QuorlitService(const QDBusConnection &connection, bool windowsShown);

    // Registers the object and takes the bus name. False when the name is
    // taken or the bus refuses.
    bool publish();

    // The methods of Quorlib._Quorlit, called by the adaptor.
    QString BrwsrRelPath(const QString &PathNext, const QString &curpath);
    QDBusVariant RmvHtml(const QDBusVariant &WithHTML);
    QDBusVariant CTextUnxToDos(const QDBusVariant &UnxText);
    QDBusVariant CLAddtoBbgn(const QDBusVariant &curText, const QDBusVariant &addText);
    QString CharSearch(const QString &Character, const QString &InString);
    QString FindFileName(const QString &PathandFile);
    QString ChangeFileExt(const QString &FileNme, const QString &NewExt);
    QString FindFilePath(const QString &PathandFile);
    QString Relativity(const QString &currentPath, const QString &NextPath);
    QString PathBrowser(const QString &currentdir, const QString &caption);
    void TextFileSaver(const QString &PathAFile, const QDBusVariant &DataToSave);
    void TextFileSaveAppend(const QString &PathAFile, const QDBusVariant &DataToSave);
    QDBusVariant TextFileOpener(const QString &PathAFile);
    QString FindFileExt(const QString &PathandFile);

private:
    enum class ReplyKind
    {
        String,
        Variant,
        None
    };
    struct Call
    {
        QDBusMessage message;
        ReplyKind kind;
        std::function<QString()> job;
        // Set for a call that shows a window and answers once the user is
        // done with it; job is then unused.
        std::function<DirectoryPickerWindow *()> openWindow;
    };
    struct OpenPicker
    {
        QDBusMessage message;
        QPointer<DirectoryPickerWindow> window;
    };

    void serve(ReplyKind kind, std::function<QString()> job,
               std::function<DirectoryPickerWindow *()> openWindow = {});
    void run(const Call &call);
    void sendReply(const QDBusMessage &message, ReplyKind kind,
                   const std::function<QString()> &job);
    void openPicker(const Call &call);
    void pickerFinished(DirectoryPickerWindow *window);
    // False when the caller has already left the bus.
    bool watchCaller(const QString &caller);
    void callerLeft(const QString &caller);
    void quitWhenIdle();

    QDBusConnection m_connection;
    bool m_windowsShown;
    QDBusServiceWatcher m_callers;
    std::deque<Call> m_pending;
    QList<OpenPicker> m_pickers;
    bool m_busy = false;
    bool m_nameReleased = false;
    QTimer m_idleTimer;
};

} // namespace quorlit
