// SPDX-License-Identifier: MIT
#pragma once

// The IDE as the window tests start it: a settings file of its own for every
// test function and data row, and the start-up routine of the real program.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testing {

class IdeFixture
{
public:
    QTemporaryDir dir;
    std::unique_ptr<corvane::SettingsStore> store;
    std::unique_ptr<corvane::Startup> startup;

    // A fresh, empty settings file for the running test function and data row.
    void newStore()
    {
        const char *tag = QTest::currentDataTag();
        store = std::make_unique<corvane::SettingsStore>(
            dir.filePath(QStringLiteral("settings-%1-%2.ini")
                             .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                  QString::fromLatin1(tag ? tag : ""))));
    }

    // Runs the start-up with the argument text; true once the main window shows.
    [[nodiscard]] bool start(const QString &argumentText = QString())
    {
        if (!store)
            newStore();
        startup = std::make_unique<corvane::Startup>(*store);
        startup->run(argumentText);
        return QTest::qWaitForWindowExposed(&startup->mainForm());
    }

    void stop()
    {
        startup.reset();
        store.reset();
    }

    corvane::MainWindow &main() { return startup->mainForm(); }
};

} // namespace testing
