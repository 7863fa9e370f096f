// SPDX-License-Identifier: MIT
#include "tools/serverpaths.h"

#include "platform/paths.h"
#include "uicommon/commondialog.h"

#include <QDir>
#include <QLineEdit>

namespace corvane {

namespace {

// Serves the tool dialogs' name lookups and pickers through the text utility server.
// ServerDerivation binds its name functions to call, which sends each method through the caller
// (by default callClient, which dispatches on the method's name). call also keeps the first result
// that isServerLost recognises, and every later call then returns nothing without calling out.
// valueOf turns every failed result into no value, so callers see either a string or nothing. The
// pickers write into their fields only when a value came back.
std::optional<QString> valueOf(const ServerResult &result)
{
    if (!result.ok())
        return std::nullopt;
    return result.value;
}

ServerResult callClient(const QString &method, const QStringList &a)
{
    QuorlitClient &client = QuorlitClient::instance();
    // QStringList::value gives an empty string for a missing index, so a short argument list never
    // reads out of range.
    const auto arg = [&a](qsizetype i) {
        return a.value(i);
    };
    if (method == QLatin1String("FindFileName"))
        return client.FindFileName(arg(0));
    if (method == QLatin1String("FindFilePath"))
        return client.FindFilePath(arg(0));
    if (method == QLatin1String("ChangeFileExt"))
        return client.ChangeFileExt(arg(0), arg(1));
    if (method == QLatin1String("TextFileOpener"))
        return client.TextFileOpener(arg(0));
    if (method == QLatin1String("CTextUnxToDos"))
        return client.CTextUnxToDos(arg(0));
    // An unknown method gives a failed result that names it. Its code is not one that isServerLost
    // counts, so it does not stop a derivation.
    return ServerResult{{}, 5, QStringLiteral("5: no such method %1").arg(method)};
}

} // namespace

bool isServerLost(const ServerResult &result)
{
    return result.error == 462 || result.error == 429 || result.error == 430;
}

QString serverLostMessage(const ServerResult &failure)
{
    return QStringLiteral("The text utility server (quorlit) does not answer, so the dialog "
                          "cannot take the names it needs from the file.\n\n%1")
        .arg(failure.message);
}

ServerDerivation::ServerDerivation(Caller caller)
    : m_caller(caller ? std::move(caller) : Caller(callClient))
{
    m_names.fileName = [this](const QString &path) {
        return call(QStringLiteral("FindFileName"), {path});
    };
    m_names.filePath = [this](const QString &path) {
        return call(QStringLiteral("FindFilePath"), {path});
    };
    m_names.changeFileExt = [this](const QString &name, const QString &extension) {
        return call(QStringLiteral("ChangeFileExt"), {name, extension});
    };
    // The short form is computed locally through ShortPath, not through call. It keeps working
    // after the derivation has stopped.
    m_names.shortPath = [](const QString &path) {
        return ShortPath(path);
    };
}

std::optional<QString> ServerDerivation::call(const QString &method, const QStringList &arguments)
{
    if (m_failure)
        return std::nullopt;
    const ServerResult result = m_caller(method, arguments);
    // Only a lost server stops the derivation. Any other failure gives no value for this call
    // alone.
    if (isServerLost(result))
        m_failure = result;
    return valueOf(result);
}

std::optional<QString> serverFileName(const QString &path)
{
    return valueOf(QuorlitClient::instance().FindFileName(path));
}

std::optional<QString> serverFilePath(const QString &path)
{
    return valueOf(QuorlitClient::instance().FindFilePath(path));
}

std::optional<QString> serverPathBrowser(const QString &start, const QString &caption)
{
    return valueOf(QuorlitClient::instance().PathBrowser(start, caption));
}

std::optional<QString> pickFile(QWidget *parent, const QString &filter, const QString &title)
{
    CommonDialog dialog(QStringLiteral("CD1"), parent);
    dialog.title = title;
    dialog.filter = filter;
    // Starts in the current directory, with no name chosen.
    dialog.fileName = QDir::currentPath() + QLatin1Char('/');
    const QString chosen = dialog.showOpen(true);
    // An empty path from the dialog is treated as Cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool pickDirectory(const QString &caption, QLineEdit *field, const QString &start)
{
    const auto dir = serverPathBrowser(start.isEmpty() ? QDir::currentPath() : start, caption);
    if (!dir)
        return false;
    field->setText(*dir);
    return true;
}

bool pickShortDirectory(const QString &caption, QLineEdit *field, QLineEdit *shortBox,
                        QLineEdit *longBox)
{
    const auto dir = serverPathBrowser(QDir::currentPath(), caption);
    if (!dir)
        return false;
    if (longBox)
        longBox->setText(*dir);
    // shortBox is set first because field copies its text. A short form S becomes "S/" in field.
    shortBox->setText(ShortPath(*dir));
    field->setText(shortBox->text() + QLatin1Char('/'));
    return true;
}

} // namespace corvane
