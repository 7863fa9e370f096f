// SPDX-License-Identifier: MIT
// The recovery copies of unsaved text in the windows: a changed document
// keeps one and loses it when saved or closed with No; the start offers the
// copies that an ended IDE left (Recover, Discard, Later), says which files
// it skipped, and a recovery folder that cannot be made is said once while
// editing goes on.
#include "idefixture.h"
#include "testfiles.h"
#include "testhelpers.h"

#include "app/mainwindow.h"
#include "app/startup.h"
#include "editor/core/recoverycopy.h"
#include "editor/core/recoverystore.h"
#include "editor/documentwindow.h"
#include "editor/editor.h"
#include "editor/recoveryoffer.h"
#include "platform/filestamp.h"
#include "platform/privatedir.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

using namespace corvane;
using namespace testing;

namespace {

// Copies are named after the instance that wrote them; this one holds no
// lock, so it ended long ago.
const QString EndedInstance = QStringLiteral("0123456789abcdef");

QString plantedPath(int n)
{
    return recoveryDirectory() + QStringLiteral("/%1-%2.recovery").arg(EndedInstance).arg(n);
}

QByteArray copyBytes(const QString &title, const QString &text, const FileStamp &stamp = {})
{
    RecoveryCopy copy;
    copy.title = title;
    copy.filePathName = recoveryFilePathName(title);
    copy.form = TextForm{false, LineEnd::Lf}; // not what a new document gets
    copy.stamp = stamp;
    copy.written = QDateTime::currentDateTimeUtc();
    copy.text = text;
    return encodeRecoveryCopy(copy);
}

bool plantCopy(int n, const QString &title, const QString &text, const FileStamp &stamp = {})
{
    return makePrivateDirectory(recoveryDirectory()).isEmpty() &&
           writeBytes(plantedPath(n), copyBytes(title, text, stamp));
}

// The lines of the recovery dialog, and a click on its button named button.
Answer recoveryAnswer(const QString &button, QStringList *lines)
{
    return [button, lines](QWidget *w) {
        auto *dialog = qobject_cast<RecoveryDialog *>(w);
        if (!dialog) {
            dismissModal(w);
            return;
        }
        if (lines) {
            lines->append(dialog->windowTitle());
            for (int i = 0; i < dialog->list()->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = dialog->list()->topLevelItem(i);
                QStringList columns;
                for (int c = 0; c < item->columnCount(); ++c)
                    columns << item->text(c);
                lines->append(columns.join(u'|'));
            }
        }
        if (auto *b = dialog->findChild<QPushButton *>(button))
            b->click();
        else
            dismissModal(dialog);
    };
}

bool anyLineHas(const QStringList &lines, const QString &part)
{
    return std::any_of(lines.cbegin(), lines.cend(),
                       [&part](const QString &line) { return line.contains(part); });
}

} // namespace

class TestRecoveryWindows : public QObject
{
    Q_OBJECT
    IdeFixture m_ide;
    std::unique_ptr<ModalGuard> m_guard;

    Editor &editor() { return m_ide.main().editor(); }
    QString file(const QString &name) { return m_ide.dir.filePath(name); }
    bool changed(DocumentWindow *w) { return editor().table().state(w->slot()).Changed; }
    DocumentWindow *windowTitled(const QString &title)
    {
        for (DocumentWindow *w : editor().openWindows())
            if (w->windowTitle() == title)
                return w;
        return nullptr;
    }

private slots:
    void init()
    {
        QVERIFY(m_ide.dir.isValid());
        m_ide.newStore();
        m_guard = std::make_unique<ModalGuard>();
    }
    void cleanup()
    {
        m_ide.stop();
        m_guard.reset();
        const QString parent = QFileInfo(recoveryDirectory()).absolutePath();
        QDir(parent).removeRecursively();
        QFile::remove(parent);
    }

    // A document keeps a copy while it has unsaved changes and loses it when
    // it no longer needs it; the text that was loaded gets none.
    void copyLastsWhileTextIsUnsaved_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("saved") << "save";
        QTest::newRow("closed with No") << "close with No";
    }
    void copyLastsWhileTextIsUnsaved()
    {
        QFETCH(QString, end);
        const QString path = file(QStringLiteral("Hello.java"));
        QVERIFY(writeBytes(path, "class Hello {}\n"));
        QVERIFY(m_ide.start(path));
        DocumentWindow *doc = windowTitled(path);
        QVERIFY(doc);
        RecoveryWriter *writer = doc->recoveryWriter();
        QVERIFY(writer);
        writer->setDelays(50, 200);
        // Loading the file is no change.
        QVERIFY(!writer->isPending());
        QVERIFY(!QFileInfo::exists(writer->copyPath()));

        doc->textBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(doc->textBox(), QStringLiteral("// typed"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(writer->copyPath()), testing::WaitMs);
        const RecoveryRead read = readRecoveryCopy(writer->copyPath());
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.copy.filePath(), path);
        QCOMPARE(read.copy.text, QStringLiteral("class Hello {}\n// typed"));
        QCOMPARE(QFileInfo(writer->copyPath()).permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        const QString copy = writer->copyPath();
        if (end == u"save") {
            QVERIFY(editor().Save(doc));
            QCOMPARE(readBytes(path), QByteArray("class Hello {}\n// typed\n"));
        } else {
            answerModals({messageBox(QMessageBox::No)});
            QVERIFY(doc->close());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(copy), testing::WaitMs);
    }

    // Closing the main window answered No for one document and Cancel for
    // the next: both stay open, and both keep their copies.
    void cancelledClosingKeepsTheCopies()
    {
        QVERIFY(m_ide.start());
        DocumentWindow *first = editor().openWindows().value(0);
        QVERIFY(first);
        DocumentWindow *second = editor().NewDocument();
        for (DocumentWindow *w : {first, second}) {
            w->recoveryWriter()->setDelays(20, 100);
            QTest::keyClicks(w->textBox(), QStringLiteral("text"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(first->recoveryWriter()->copyPath()) &&
                                     QFileInfo::exists(second->recoveryWriter()->copyPath()),
                                 testing::WaitMs);
        QSignalSpy removed(first->recoveryWriter(), &RecoveryWriter::copyRemoved);
        answerModals({messageBox(QMessageBox::No), messageBox(QMessageBox::Cancel)});
        QVERIFY(!editor().closeAll());
        QCOMPARE(editor().openWindows().size(), 2);
        // The worker does what it is asked in order: once this write is done,
        // a removal asked for by the closing would be done too.
        QSignalSpy written(first->recoveryWriter(), &RecoveryWriter::copyWritten);
        QTest::keyClicks(first->textBox(), QStringLiteral(" more"));
        QTRY_VERIFY_WITH_TIMEOUT(written.count() >= 1, testing::WaitMs);
        QCOMPARE(removed.count(), 0);
        QVERIFY(QFileInfo::exists(first->recoveryWriter()->copyPath()));
    }

    // Copies left by an ended instance are offered once the main window is
    // up; damaged files are named in one line and never opened.
    void offerAtStart_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Recover") << "Recover";
        QTest::newRow("Discard") << "Discard";
        QTest::newRow("Later") << "Later";
    }
    void offerAtStart()
    {
        QFETCH(QString, button);
        const QString path = file(QStringLiteral("Hello.java"));
        QVERIFY(writeBytes(path, "class Hello {}\n"));
        QVERIFY(plantCopy(1, path, QStringLiteral("class Hello {}\n// recovered line\n"),
                          fileStamp(path)));
        QVERIFY(plantCopy(2, QStringLiteral("Untitled:2"), QStringLiteral("scratch")));
        const QByteArray whole = copyBytes(path, QStringLiteral("cut short by a power cut"));
        QVERIFY(writeBytes(plantedPath(3), whole.left(whole.size() - 10)));

        QStringList lines;
        answerModals({recoveryAnswer(button, &lines)});
        QVERIFY(m_ide.start());
        QTRY_VERIFY_WITH_TIMEOUT(!lines.isEmpty(), testing::WaitMs);
        QCOMPARE(lines.value(0), QStringLiteral("Recover Unsaved Documents"));
        QVERIFY2(anyLineHas(lines, path + QStringLiteral("|")), qPrintable(lines.join(u'\n')));
        QVERIFY2(anyLineHas(lines, QStringLiteral("Untitled|")), qPrintable(lines.join(u'\n')));
        const QStringList skipped = lines.filter(QStringLiteral("skipped"));
        QCOMPARE(skipped.size(), 1);
        QVERIFY(skipped.first().contains(QFileInfo(plantedPath(3)).fileName()));

        DocumentWindow *hello = windowTitled(path);
        if (button == u"Recover") {
            QVERIFY(hello);
            QCOMPARE(hello->text(), QStringLiteral("class Hello {}\n// recovered line\n"));
            QVERIFY(changed(hello));
            QList<DocumentWindow *> untitled;
            for (DocumentWindow *w : editor().openWindows())
                if (w->text() == u"scratch")
                    untitled << w;
            QCOMPARE(untitled.size(), 1);
            QVERIFY(untitled.first()->isUntitled());
            QVERIFY(changed(untitled.first()));
            // Taken over by the windows: no later start offers them again.
            QVERIFY(!QFileInfo::exists(plantedPath(1)));
            QVERIFY(!QFileInfo::exists(plantedPath(2)));
            QVERIFY(QFileInfo::exists(hello->recoveryWriter()->copyPath()));
            QCOMPARE(m_ide.main().statusBar()->currentMessage(),
                     QStringLiteral("2 documents recovered; they are not saved yet."));
            QCOMPARE(hello->form().lineEnd, LineEnd::Lf);
            QVERIFY(!hello->form().utf8);
            // Save writes the original file, unasked while nobody else wrote it.
            QVERIFY(editor().Save(hello));
            QCOMPARE(readBytes(path), QByteArray("class Hello {}\n// recovered line\n"));
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(hello->recoveryWriter()->copyPath()),
                                     testing::WaitMs);
        } else {
            QVERIFY(!hello);
            const bool kept = button == u"Later";
            QCOMPARE(QFileInfo::exists(plantedPath(1)), kept);
            QCOMPARE(QFileInfo::exists(plantedPath(2)), kept);
            QCOMPARE(QFileInfo::exists(plantedPath(3)), kept);
            QCOMPARE(listRecoverable(recoveryDirectory(), QString()).hasReadable(), kept);
        }
    }

    // A recovered document whose file another program wrote since is not
    // saved over it unasked.
    void recoveredDocumentAsksBeforeOverwritingAChangedFile()
    {
        const QString path = file(QStringLiteral("Hello.java"));
        QVERIFY(writeBytes(path, "class Hello {}\n"));
        QVERIFY(plantCopy(1, path, QStringLiteral("kept text\n"), fileStamp(path)));
        QVERIFY(writeBytes(path, "written by another program, a little longer\n"));

        QStringList lines;
        answerModals({recoveryAnswer(QStringLiteral("Recover"), &lines)});
        QVERIFY(m_ide.start());
        QTRY_VERIFY_WITH_TIMEOUT(windowTitled(path), testing::WaitMs);
        QVERIFY2(anyLineHas(lines, QStringLiteral("changed on disk")),
                 qPrintable(lines.join(u'\n')));

        QString question;
        answerModals({messageBox(QMessageBox::No, &question)});
        QVERIFY(!editor().Save(windowTitled(path)));
        QVERIFY2(question.contains(QStringLiteral("changed by another program")),
                 qPrintable(question));
        QCOMPARE(readBytes(path), QByteArray("written by another program, a little longer\n"));
        QVERIFY(changed(windowTitled(path)));
    }

    // Damaged files alone are no reason to ask anything.
    void damagedFilesAloneAreNotOffered()
    {
        QVERIFY(makePrivateDirectory(recoveryDirectory()).isEmpty());
        QVERIFY(writeBytes(plantedPath(1), "not a copy at all"));
        QVERIFY(writeBytes(recoveryDirectory() + QStringLiteral("/notes.txt"), "mine"));
        ModalRecorder recorder(QMessageBox::Ok);
        QVERIFY(m_ide.start());
        // Queued after the offer, which the start leaves for its first events.
        bool offerDone = false;
        QTimer::singleShot(0, &m_ide.main(), [&offerDone] { offerDone = true; });
        QTRY_VERIFY_WITH_TIMEOUT(offerDone, testing::WaitMs);
        QVERIFY2(recorder.texts.isEmpty(), qPrintable(recorder.texts.join(u'|')));
        QVERIFY(QFileInfo::exists(recoveryDirectory() + QStringLiteral("/notes.txt")));
    }

    // A recovery folder that cannot be made is said once in the status bar;
    // typing goes on.
    void unwritableFolderIsSaidOnce()
    {
        // A file where the folder should be: no mode stops root, this does.
        const QString parent = QFileInfo(recoveryDirectory()).absolutePath();
        QDir(parent).removeRecursively();
        QDir().mkpath(QFileInfo(parent).absolutePath());
        QVERIFY(writeBytes(parent, "in the way"));

        QVERIFY(m_ide.start());
        QSignalSpy said(&editor(), &Editor::statusMessage);
        const auto recoveryMessages = [&] {
            int n = 0;
            for (const QList<QVariant> &args : std::as_const(said))
                n += args.value(0).toString().contains(QStringLiteral("Recovery copies"));
            return n;
        };
        // Said as the start takes its lock there, or at the latest with the
        // first copy that fails.
        DocumentWindow *doc = editor().openWindows().value(0);
        QVERIFY(doc);
        RecoveryWriter *writer = doc->recoveryWriter();
        QVERIFY(writer);
        writer->setDelays(20, 100);
        QSignalSpy failed(writer, &RecoveryWriter::copyFailed);
        const QString bar = m_ide.main().statusBar()->currentMessage();
        QTest::keyClicks(doc->textBox(), QStringLiteral("abc"));
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 1, testing::WaitMs);
        QVERIFY2(bar.contains(QStringLiteral("Recovery copies cannot be written")) ||
                     recoveryMessages() == 1,
                 qPrintable(bar));
        const int saidBefore = recoveryMessages();
        QTest::keyClicks(doc->textBox(), QStringLiteral("abc"));
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 2, testing::WaitMs);
        QCOMPARE(recoveryMessages(), saidBefore);
        QCOMPARE(doc->text(), QStringLiteral("abcabc"));
        QVERIFY(changed(doc));
    }
};

QTEST_MAIN(TestRecoveryWindows)
#include "tst_recoverywindows.moc"
