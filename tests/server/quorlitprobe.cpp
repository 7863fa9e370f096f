// SPDX-License-Identifier: MIT
// A client process of the text utility server for the bus tests. It reads
// one JSON request a line from standard input and answers each with one JSON
// line on standard output:
//   {"call": "FindFileName", "args": ["/a/b"]} -> {"value": "b", "error": 0, "message": ""}
//   {"pid": true}                              -> {"pid": 1234} (the server's process)
//   {"name": true}                             -> {"name": ":1.7"} (the probe's bus name)
//   {"limit": 2000}                            -> {"limit": 2000} (the calls' base time limit)
//   {"quit": true}                             -> the probe ends

#include "quorlitclient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

using corvane::QuorlitClient;
using corvane::ServerResult;

namespace {

// Turns a method name from a request into the matching QuorlitClient call. An argument missing
// from the list arrives as an empty string, because QStringList::value returns an empty QString
// for an index out of range. For example, {"call":"ChangeFileExt","args":["/a.java"]} passes
// "/a.java" and "". A name not in the table yields error -1 with "no such method", and no call is
// made.
ServerResult callByName(const QString &method, const QStringList &a)
{
    QuorlitClient &c = QuorlitClient::instance();
    // The lambdas capture c and a by reference. They are only run inside this function, while both
    // are still alive. The table is rebuilt on every request.
    const QHash<QString, std::function<ServerResult()>> methods = {
        {QStringLiteral("FindFileName"),
         [&] {
             return c.FindFileName(a.value(0));
         }},
        {QStringLiteral("FindFilePath"),
         [&] {
             return c.FindFilePath(a.value(0));
         }},
        {QStringLiteral("FindFileExt"),
         [&] {
             return c.FindFileExt(a.value(0));
         }},
        {QStringLiteral("ChangeFileExt"),
         [&] {
             return c.ChangeFileExt(a.value(0), a.value(1));
         }},
        {QStringLiteral("BrwsrRelPath"),
         [&] {
             return c.BrwsrRelPath(a.value(0), a.value(1));
         }},
        {QStringLiteral("CharSearch"),
         [&] {
             return c.CharSearch(a.value(0), a.value(1));
         }},
        {QStringLiteral("Relativity"),
         [&] {
             return c.Relativity(a.value(0), a.value(1));
         }},
        {QStringLiteral("TextFileSaver"),
         [&] {
             return c.TextFileSaver(a.value(0), a.value(1));
         }},
        {QStringLiteral("TextFileSaveAppend"),
         [&] {
             return c.TextFileSaveAppend(a.value(0), a.value(1));
         }},
        {QStringLiteral("TextFileOpener"),
         [&] {
             return c.TextFileOpener(a.value(0));
         }},
        {QStringLiteral("RmvHtml"),
         [&] {
             return c.RmvHtml(a.value(0));
         }},
        {QStringLiteral("CTextUnxToDos"),
         [&] {
             return c.CTextUnxToDos(a.value(0));
         }},
        {QStringLiteral("CLAddtoBbgn"),
         [&] {
             return c.CLAddtoBbgn(a.value(0), a.value(1));
         }},
        {QStringLiteral("PathBrowser"),
         [&] {
             return c.PathBrowser(a.value(0), a.value(1));
         }},
    };
    // constFind does a single lookup, and the comparison with cend() separates an unknown name
    // from a known one.
    const auto found = methods.constFind(method);
    if (found == methods.cend())
        return ServerResult{{}, -1, QStringLiteral("no such method")};
    return found.value()();
}

// Compact output keeps each reply on one line, which the reader needs because it reads line by
// line. std::endl flushes, so the reading process sees each answer at once instead of waiting for
// the pipe buffer to fill.
void answer(const QJsonObject &reply)
{
    std::cout << QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    // The bus calls need a QCoreApplication to exist, even though no event loop is run here.
    QCoreApplication app(argc, argv);
    std::string line;
    // Each request gets exactly one answer line, except quit. The loop also ends at end of input,
    // for example when the reading side closes the pipe.
    while (std::getline(std::cin, line)) {
        // A line that is not a JSON object gives an empty object. It matches none of the keys, so
        // it falls through to a call with an empty method name and gets the "no such method"
        // answer.
        const QJsonObject request =
            QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        if (request.contains(QStringLiteral("quit")))
            break;
        if (request.contains(QStringLiteral("pid"))) {
            // The daemon reports the process that owns the server's name. An invalid reply, as
            // when nobody owns the name, is answered as pid 0.
            const auto pid = QDBusConnection::sessionBus().interface()->servicePid(
                QStringLiteral("Quorlib.Quorlit"));
            answer({{QStringLiteral("pid"), pid.isValid() ? qint64(pid.value()) : qint64(0)}});
            continue;
        }
        if (request.contains(QStringLiteral("limit"))) {
            // A value that is not a number reads as 0 and is passed on as it stands.
            const int ms = request.value(QStringLiteral("limit")).toInt();
            QuorlitClient::instance().setBaseTimeLimit(ms);
            answer({{QStringLiteral("limit"), ms}});
            continue;
        }
        if (request.contains(QStringLiteral("name"))) {
            answer({{QStringLiteral("name"), QDBusConnection::sessionBus().baseService()}});
            continue;
        }
        // Arguments that are not strings become empty strings through toString.
        QStringList args;
        for (const QJsonValue &value : request.value(QStringLiteral("args")).toArray())
            args.append(value.toString());
        const ServerResult result =
            callByName(request.value(QStringLiteral("call")).toString(), args);
        answer({{QStringLiteral("value"), result.value},
                {QStringLiteral("error"), result.error},
                {QStringLiteral("message"), result.message}});
    }
    return 0;
}
