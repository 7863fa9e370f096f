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

ServerResult callByName(const QString &method, const QStringList &a)
{
    QuorlitClient &c = QuorlitClient::instance();
    const QHash<QString, std::function<ServerResult()>> methods = {
        {"FindFileName",
         [&] {
             return c.FindFileName(a.value(0));
         }},
        {"FindFilePath",
         [&] {
             return c.FindFilePath(a.value(0));
         }},
        {"FindFileExt",
         [&] {
             return c.FindFileExt(a.value(0));
         }},
        {"ChangeFileExt",
         [&] {
             return c.ChangeFileExt(a.value(0), a.value(1));
         }},
        {"BrwsrRelPath",
         [&] {
             return c.BrwsrRelPath(a.value(0), a.value(1));
         }},
        {"CharSearch",
         [&] {
             return c.CharSearch(a.value(0), a.value(1));
         }},
        {"Relativity",
         [&] {
             return c.Relativity(a.value(0), a.value(1));
         }},
        {"TextFileSaver",
         [&] {
             return c.TextFileSaver(a.value(0), a.value(1));
         }},
        {"TextFileSaveAppend",
         [&] {
             return c.TextFileSaveAppend(a.value(0), a.value(1));
         }},
        {"TextFileOpener",
         [&] {
             return c.TextFileOpener(a.value(0));
         }},
        {"RmvHtml",
         [&] {
             return c.RmvHtml(a.value(0));
         }},
        {"CTextUnxToDos",
         [&] {
             return c.CTextUnxToDos(a.value(0));
         }},
        {"CLAddtoBbgn",
         [&] {
             return c.CLAddtoBbgn(a.value(0), a.value(1));
         }},
        {"PathBrowser",
         [&] {
             return c.PathBrowser(a.value(0), a.value(1));
         }},
    };
    const auto found = methods.constFind(method);
    if (found == methods.cend())
        return ServerResult{{}, -1, QStringLiteral("no such method")};
    return found.value()();
}

void answer(const QJsonObject &reply)
{
    std::cout << QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QJsonObject request =
            QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        if (request.contains("quit"))
            break;
        if (request.contains("pid")) {
            const auto pid = QDBusConnection::sessionBus().interface()->servicePid(
                QStringLiteral("Quorlib.Quorlit"));
            answer({{"pid", pid.isValid() ? qint64(pid.value()) : qint64(0)}});
            continue;
        }
        if (request.contains("limit")) {
            const int ms = request.value("limit").toInt();
            QuorlitClient::instance().setBaseTimeLimit(ms);
            answer({{"limit", ms}});
            continue;
        }
        if (request.contains("name")) {
            answer({{"name", QDBusConnection::sessionBus().baseService()}});
            continue;
        }
        QStringList args;
        for (const QJsonValue &value : request.value("args").toArray())
            args.append(value.toString());
        const ServerResult result = callByName(request.value("call").toString(), args);
        answer({{"value", result.value}, {"error", result.error}, {"message", result.message}});
    }
    return 0;
}
