// SPDX-License-Identifier: MIT
#include <QTest>

class TestRuncommands : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestRuncommands)
#include "tst_runcommands.moc"
