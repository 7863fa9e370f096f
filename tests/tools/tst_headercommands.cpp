// SPDX-License-Identifier: MIT
#include <QTest>

class TestHeadercommands : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestHeadercommands)
#include "tst_headercommands.moc"
