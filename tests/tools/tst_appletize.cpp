// SPDX-License-Identifier: MIT
#include <QTest>

class TestAppletize : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestAppletize)
#include "tst_appletize.moc"
