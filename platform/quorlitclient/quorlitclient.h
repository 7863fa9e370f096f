// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariantList>

namespace corvane {

// The outcome of one call to the text utility server.
struct ServerResult
{
    // The method's result; empty for the file savers and when the call failed.
    QString value;
    // The run-time error number of a failed call (5 invalid argument,
    // 53 file not found, 75 path/file access error, 76 path not found, ...);
    // 0 when the call succeeded.
    int error = 0;
    // The error's message, starting with its number ("5: invalid argument").
    QString message;

    bool ok() const { return error == 0; }
};

// The IDE's one link to the text utility server `quorlit` (bus name
// Quorlib.Quorlit, object /Quorlit, interface Quorlib._Quorlit).
//
// Created on first use and kept for the whole run. Every call returns only
// when the server has answered, as the directory picker's wait does: while it
// waits, the IDE's event loop goes on for painting and for the bus, but no
// key, mouse button or close request reaches a window (they are handled, in
// order, once the call has returned) and no timer of the IDE runs, so nothing
// the user does can come between the call and its result.
//
// Time limits fit the call: BaseTimeLimitMs (a few seconds) for the name
// functions; that plus PerMillionCharsMs for each million characters of text
// for the conversions and the file functions (a file to open is measured on
// disk); none for PathBrowser, which waits as long as the user takes. A call
// that runs out of time fails with 462 and the message "462: The text
// utility server did not answer <method> within <n> seconds."
// The bus starts the server on the first call (and a new one after the old
// one died), with ServerStartLimitMs for that start; when the server has not
// been registered yet, the client runs `quorlit --register` from its own
// application directory once and tries again.
//
// A failed call never throws: it gives a ServerResult with the error number,
// which a caller may check or ignore (the value is then empty). Besides the
// server's own errors the client gives 5 for a text that holds a NUL
// character (the bus cannot carry it), 14 for texts of more than 96 MiB in
// UTF-8 (too large for one bus message), 429 when the server cannot be
// started, 430 when the server does not offer the expected interface and
// 462 when the server went away during the call or did not answer in time.
// Use from the GUI thread.
class QuorlitClient
{
public:
    static QuorlitClient &instance();

    // File names ('/' separates directories).
    ServerResult FindFileName(const QString &PathandFile); // part after the last '/'
    ServerResult FindFilePath(const QString &PathandFile); // part up to the last '/', included
    ServerResult FindFileExt(const QString &PathandFile);  // part after the last '.'
    ServerResult ChangeFileExt(const QString &FileNme, const QString &NewExt);
    ServerResult BrwsrRelPath(const QString &PathNext, const QString &curpath);
    ServerResult CharSearch(const QString &Character, const QString &InString);   // always empty
    ServerResult Relativity(const QString &currentPath, const QString &NextPath); // always empty

    // Whole text files, read as UTF-8 or else Latin-1 and written back alike.
    ServerResult TextFileSaver(const QString &PathAFile, const QString &DataToSave);
    ServerResult TextFileSaveAppend(const QString &PathAFile, const QString &DataToSave);
    ServerResult TextFileOpener(const QString &PathAFile);

    // Conversions, shown in the server's progress window.
    ServerResult RmvHtml(const QString &WithHTML);
    ServerResult CTextUnxToDos(const QString &UnxText);
    ServerResult CLAddtoBbgn(const QString &curText, const QString &addText);

    // The directory picker, titled `caption`; gives the chosen directory,
    // or `currentdir` when the user cancels.
    ServerResult PathBrowser(const QString &currentdir, const QString &caption);

    // The identifier of the interface that the client binds to.
    static const char InterfaceId[];

    static constexpr int BaseTimeLimitMs = 5000;
    static constexpr int PerMillionCharsMs = 2000;
    static constexpr int ServerStartLimitMs = 30000;
    // Replaces the base of the time limits (for tests of a hung server).
    void setBaseTimeLimit(int ms);

    QuorlitClient(const QuorlitClient &) = delete;
    QuorlitClient &operator=(const QuorlitClient &) = delete;

private:
    enum class Reply
    {
        Text,
        Variant,
        None
    };
    // How long a call may take.
    enum class Limit
    {
        Name,     // the base limit
        Text,     // the base plus a share for each million characters
        FileText, // as Text, for the file that the first argument names
        None      // waits on the user
    };

    QuorlitClient();
    int timeLimitMs(qsizetype characters) const;
    ServerResult call(const char *method, const QVariantList &arguments, Reply reply, Limit limit);
    bool bind(ServerResult &failure);
    bool startServer(ServerResult &failure);
    bool registerServer();

    bool m_bound = false;
    bool m_registrationTried = false;
    int m_baseTimeLimitMs = BaseTimeLimitMs;
};

} // namespace corvane
