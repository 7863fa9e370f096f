// SPDX-License-Identifier: MIT
#include <QTest>

class TestClassconvert : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestClassconvert)
#include "tst_classconvert.moc"
