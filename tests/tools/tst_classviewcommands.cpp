// SPDX-License-Identifier: MIT
#include <QTest>

class TestClassviewcommands : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestClassviewcommands)
#include "tst_classviewcommands.moc"
