// SPDX-License-Identifier: MIT
#include <QTest>

class TestConvertcommands : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestConvertcommands)
#include "tst_convertcommands.moc"
