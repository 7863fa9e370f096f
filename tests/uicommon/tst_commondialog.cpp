// SPDX-License-Identifier: MIT
// Where the file dialogs open: in the directory of the name they offer, or,
// for a name without one, in the current directory (which follows the active
// document), never in a folder Qt remembers from an earlier dialog.
#include "testhelpers.h"
#include "uicommon/commondialog.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;

class CommonDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void opensWhereTheNameSays_data();
    void opensWhereTheNameSays();
};

void CommonDialogTest::opensWhereTheNameSays_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("name"); // "<other>" stands for the other folder
    QTest::addColumn<bool>("inOther");
    QTest::addColumn<QString>("offered");

    for (const bool save : {false, true}) {
        const char *kind = save ? "save" : "open";
        QTest::addRow("%s, no name", kind) << save << QString() << false << QString();
        QTest::addRow("%s, a bare name", kind)
            << save << QStringLiteral("Hello.java") << false << QStringLiteral("Hello.java");
        QTest::addRow("%s, a name in another folder", kind)
            << save << QStringLiteral("<other>/Other.java") << true << QStringLiteral("Other.java");
    }
}

void CommonDialogTest::opensWhereTheNameSays()
{
    QFETCH(bool, save);
    QFETCH(QString, name);
    QFETCH(bool, inOther);
    QFETCH(QString, offered);

    QTemporaryDir current, other, remembered;
    QVERIFY(QDir::setCurrent(current.path()));
    QWidget parent;

    // An earlier dialog accepted in a third folder: Qt remembers it.
    CommonDialog earlier(QStringLiteral("CD0"), &parent);
    earlier.fileName = remembered.filePath(QStringLiteral("Earlier.java"));
    testing::answerModals({testing::fileDialog(earlier.fileName)});
    QCOMPARE(earlier.showOpen(), earlier.fileName);

    CommonDialog dialog(QStringLiteral("CD1"), &parent);
    dialog.fileName = QString(name).replace(QStringLiteral("<other>"), other.path());
    QString shownIn, offeredName;
    testing::answerModals({[&](QWidget *w) {
        if (auto *d = qobject_cast<QFileDialog *>(w))
            shownIn = d->directory().absolutePath();
        testing::fileDialog(QString(), &offeredName)(w);
    }});
    QVERIFY(save ? dialog.showSave().isEmpty() : dialog.showOpen().isEmpty());
    QCOMPARE(shownIn, inOther ? other.path() : current.path());
    QCOMPARE(offeredName, offered);
}

QTEST_MAIN(CommonDialogTest)
#include "tst_commondialog.moc"
