// SPDX-License-Identifier: MIT
// Corvane's window icon: drawn at the sizes window managers ask for, the same
// picture as the icon installed for the desktop, and the one every window and
// the window menu of a maximised document show.
#include "uicommon/applicationicon.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace corvane;

namespace {

QImage imageOf(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of one colour channel, alpha weighted, averaged
// over the picture: 0 for the same picture, 255 for opposites.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::max({std::abs(p.red() * p.alpha() - q.red() * q.alpha()),
                             std::abs(p.green() * p.alpha() - q.green() * q.alpha()),
                             std::abs(p.blue() * p.alpha() - q.blue() * q.alpha()),
                             255 * std::abs(p.alpha() - q.alpha())}) /
                   255.0;
        }
    }
    return sum / (a.width() * a.height());
}

} // namespace

class TestApplicationIcon : public QObject
{
    Q_OBJECT

private slots:
    // Each size is the whole drawing: clear outside the rounded tile, the
    // tile's teal at its edge, the page light and the raven dark inside.
    void drawnAtEachSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16;
        QTest::newRow("32") << 32;
        QTest::newRow("48") << 48;
    }
    void drawnAtEachSize()
    {
        QFETCH(int, size);
        const QIcon icon = applicationIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = imageOf(icon, size);
        QCOMPARE(image.size(), QSize(size, size));
        const auto at = [&](double x, double y) {
            return image.pixelColor(int(x * size / 128), int(y * size / 128));
        };
        QCOMPARE(at(0, 0).alpha(), 0);
        QCOMPARE(at(127, 127).alpha(), 0);
        const QColor tile = at(12, 64);
        QCOMPARE(tile.alpha(), 255);
        QVERIFY2(tile.green() > tile.red() + 30 && tile.blue() > tile.red() + 30,
                 qPrintable(tile.name()));
        QVERIFY2(at(84, 56).lightness() > 200, qPrintable(at(84, 56).name())); // page
        QVERIFY2(at(52, 90).lightness() < 60, qPrintable(at(52, 90).name()));  // raven
    }

    // The drawing in the program and the picture installed for the desktop
    // (data/icons/corvane.svg, rendered by rsvg-convert as the install does)
    // are one picture.
    void sameAsTheInstalledIcon()
    {
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (rsvg.isEmpty())
            QSKIP("rsvg-convert is not installed");
        const QString svg =
            qEnvironmentVariable("CORVANE_SOURCE_DIR") + QStringLiteral("/data/icons/corvane.svg");
        QVERIFY2(QFile::exists(svg), qPrintable(svg));
        QTemporaryDir tmp;
        const QString png = tmp.filePath(QStringLiteral("corvane.png"));
        QCOMPARE(QProcess::execute(rsvg, {QStringLiteral("-w"), QStringLiteral("48"),
                                          QStringLiteral("-h"), QStringLiteral("48"),
                                          QStringLiteral("-o"), png, svg}),
                 0);
        const QImage installed(png);
        QCOMPARE(installed.size(), QSize(48, 48));
        const QImage drawn = imageOf(applicationIcon(), 48);
        const double difference =
            meanDifference(drawn, installed.convertToFormat(QImage::Format_ARGB32));
        // Anti-aliasing differs at the edges; a shape missing or misplaced
        // costs far more.
        QVERIFY2(difference < 3, qPrintable(QString::number(difference)));
        QImage blank(48, 48, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        QVERIFY(meanDifference(blank, installed.convertToFormat(QImage::Format_ARGB32)) > 60);
    }

    // Every window without an icon of its own takes it; a maximised MDI
    // window shows it in the menu bar, so the style's picture is never read.
    void everyWindowTakesIt()
    {
        useApplicationIcon();
        const QImage expected = imageOf(applicationIcon(), 16);
        QWidget top;
        QCOMPARE(imageOf(top.windowIcon(), 16), expected);

        QMainWindow main;
        main.menuBar()->addMenu(QStringLiteral("&File"));
        auto *area = new QMdiArea;
        main.setCentralWidget(area);
        QMdiSubWindow *sub = area->addSubWindow(new QWidget);
        main.resize(400, 300);
        main.show();
        sub->showMaximized();
        QWidget *corner = nullptr;
        QTRY_VERIFY((corner = main.menuBar()->cornerWidget(Qt::TopLeftCorner)) &&
                    corner->isVisible());
        QCOMPARE(corner->grab().toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(8, 8),
                 QColor::fromRgb(expected.pixel(8, 8)));
    }
};

QTEST_MAIN(TestApplicationIcon)
#include "tst_applicationicon.moc"
