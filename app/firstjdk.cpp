// SPDX-License-Identifier: MIT
#include "app/firstjdk.h"

#include "app/mainwindow.h"
#include "platform/settingsstore.h"
#include "tools/core/javacversion.h"
#include "tools/core/jdkfinder.h"
#include "tools/core/kitsettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

namespace corvane {

namespace {

const QString JdkKey = QStringLiteral("JSDKPath");

bool jdkPathStored(const SettingsStore &store)
{
    const auto keys = store.readSection(JdkKey);
    for (const auto &[key, value] : keys) {
        if (key == JdkKey)
            return true;
    }
    return false;
}

void takeFound(SettingsStore &store, MainWindow &main, const std::optional<FoundJdk> &jdk)
{
    // The user may have saved the environment while the search ran.
    if (jdkPathStored(store))
        return;
    if (!jdk) {
        main.showStatusMessage(QStringLiteral("No JDK was found; Run > Environment sets the "
                                              "directory of one."));
        return;
    }
    const QString True = QStringLiteral("True");
    const QString False = QStringLiteral("False");
    const QString MsdkKey = QStringLiteral("MSDKSel");
    // A choice already stored for the Microsoft SDK (a settings file of an
    // earlier version, say) is the user's and stays as it is.
    QString msdkSel;
    const QString error = store.update({{MsdkKey, MsdkKey}}, [&](const QStringList &current) {
        msdkSel = current.at(0);
        QList<SettingsStore::Value> values = {
            {JdkKey, JdkKey, jdk->binDirectory},
            {QStringLiteral("JSDKSel"), QStringLiteral("JSDKSel"), True}};
        if (msdkSel.isEmpty())
            values.append({MsdkKey, MsdkKey, False});
        return values;
    });
    KitSettings &kit = kitSettings();
    kit.JSDKPath = jdk->binDirectory;
    kit.JSDKSel = True;
    kit.MSDKSel = msdkSel.isEmpty() ? False : msdkSel;
    QString text = QStringLiteral("Found JDK %1 in %2 and selected it; Run > Environment changes "
                                  "it.")
                       .arg(jdk->version)
                       .arg(jdk->binDirectory);
    if (!error.isEmpty())
        text += QStringLiteral(" It is used for this run only: ") + error;
    main.showStatusMessage(text);
    main.kitChanged();
}

} // namespace

bool detectJdkOnFirstStart(SettingsStore &store, MainWindow &main)
{
    if (jdkPathStored(store))
        return false;
    auto stop = std::make_shared<std::atomic_bool>(false);
    auto found = std::make_shared<std::optional<FoundJdk>>();
    const JdkSearch search = currentJdkSearch();
    QThread *thread = QThread::create([stop, found, search] {
        VersionQuestion question;
        question.stop = [stop] {
            return stop->load();
        };
        *found = findJdk(search, [&question](const QString &javac) {
            return javacVersions().version(javac, question);
        });
    });
    QPointer<MainWindow> window(&main);
    QObject::connect(thread, &QThread::finished, &main, [&store, window, found, stop] {
        if (window && !stop->load())
            takeFound(store, *window, *found);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The program may end before the search does: its question ends at once
    // and the thread is waited for, never left running.
    QPointer<QThread> running(thread);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, thread, [stop, running] {
        stop->store(true);
        if (running)
            running->wait();
    });
    // Once the events of the start are done, so the window is drawn first.
    QTimer::singleShot(0, thread, [thread] { thread->start(QThread::LowPriority); });
    return true;
}

} // namespace corvane
