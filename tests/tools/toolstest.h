// SPDX-License-Identifier: MIT
#pragma once

// Shared set-up of the tool runner's tests: a private application directory
// holding the companion programs, the registered text utility server, a
// "kit" directory of stand-in tools, and the clean-up of consoles.

#include "testhelpers.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QDialog;
class QWidget;

namespace corvane {
class ResultsView;
}

namespace toolstest {

using testing::readBytes;
using testing::writeBytes;
using testing::writeScript;

// How long a test waits on a console or a process before it fails.
constexpr int Long = testing::WaitMs;

// A stand-in tool: records its working directory and its arguments (their
// count first) beside itself, as "pwd" and "args" (written whole, so a reader
// never sees half of it), then says something on both output streams.
inline const QByteArray RecordingTool = "d=$(dirname \"$0\")\n"
                                        "pwd > \"$d/pwd\"\n"
                                        "printf '%s\\n' \"$#\" \"$@\" > \"$d/args.part\"\n"
                                        "mv \"$d/args.part\" \"$d/args\"\n"
                                        "echo stand-in output\n"
                                        "echo stand-in error >&2\n";

// The dialog the registry makes for the window name kind ("JVComp",
// "JJVComp", ...) and the document titled title, over the IDE's kit values;
// nullptr for a name the registry does not know.
std::unique_ptr<QDialog> makeDialog(const QString &kind, const QString &title);

using testing::builtAppDir;
using testing::registerServer;

// A fresh application directory with links to mulvane and tarnwell; the
// tool runner uses it. The output file Temp is the IDE's own, in its private
// run directory.
class AppDir
{
public:
    AppDir();
    ~AppDir();
    bool isValid() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QString outputFile() const;

private:
    static void clearRunFiles();
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// Asks every console window the tests may have opened to close and waits
// until they are gone.
void closeConsoles();

// The set-up every tool window test starts from: the kit values reset, a
// fresh application directory, a temporary root made the current directory
// and an empty "kit" directory in it. tearDown closes the consoles and the
// results window and undoes the rest.
struct ToolFixture
{
    std::unique_ptr<AppDir> app;
    std::unique_ptr<QTemporaryDir> root;
    QString kit;

    // False when a directory could not be made.
    [[nodiscard]] bool setUp();
    void tearDown();
    // Makes the directory relative (with its parents) under the root.
    QString makeDir(const QString &relative) const;
};

// The number of xterm windows titled title whose process is alive.
int windowsTitled(const QString &title);

// Resets the IDE's in-memory kit values.
void resetKit();

// The text boxes, combo boxes, lists and option buttons inside the visible
// area of dialog whose accessible name is empty, by object name.
QStringList namelessControls(QWidget *dialog);

// The accessible name of the control named name in dialog.
QString accessibleNameOf(QWidget *dialog, const QString &name);

// Moves the mouse over widget at the point at, as the window system reports
// it (what the help labels listen to).
void hover(QWidget *widget, QPoint at = {2, 2});

// The results window's text view RT1, or nullptr when it is not open.
corvane::ResultsView *resultsView();

// The text the results window shows; a marker text when it is not open.
QString resultsText();

// The tool's output in the results window: its text without the outcome
// line that ends it.
QString resultsOutput();

// The outcome line that ends the results window's text ("— exit status 0
// after 0.4 s"); empty when the text has none.
QString resultsOutcome();

// The verdict label of the results window ("Succeeded"); empty when it is
// hidden or the window is not open.
QString resultsVerdict();

} // namespace toolstest
