// SPDX-License-Identifier: MIT
#include <QTest>

class TestCreateheader : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestCreateheader)
#include "tst_createheader.moc"
