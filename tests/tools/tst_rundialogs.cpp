// SPDX-License-Identifier: MIT
#include <QTest>

class TestRundialogs : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestRundialogs)
#include "tst_rundialogs.moc"
