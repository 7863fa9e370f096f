// SPDX-License-Identifier: MIT
#include <QTest>

class TestAppletcommands : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestAppletcommands)
#include "tst_appletcommands.moc"
