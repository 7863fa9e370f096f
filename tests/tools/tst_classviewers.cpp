// SPDX-License-Identifier: MIT
#include <QTest>

class TestClassviewers : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestClassviewers)
#include "tst_classviewers.moc"
