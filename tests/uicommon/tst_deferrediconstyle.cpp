// SPDX-License-Identifier: MIT
// The style whose standard icons are made when first used: the same pictures
// as the style it wraps, made once, and only when drawn or measured.
#include "uicommon/deferrediconstyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace corvane;

namespace {

// Counts what the wrapped style is asked for, and remembers the last
// request's option direction and widget.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        ++calls;
        lastHadOption = option != nullptr;
        lastDirection = option ? option->direction : Qt::LayoutDirectionAuto;
        lastWidget = widget;
        return QProxyStyle::standardIcon(which, option, widget);
    }

    mutable int calls = 0;
    mutable bool lastHadOption = false;
    mutable Qt::LayoutDirection lastDirection = Qt::LayoutDirectionAuto;
    mutable const QWidget *lastWidget = nullptr;
};

QImage imageOf(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestDeferredIconStyle : public QObject
{
    Q_OBJECT

private slots:
    void sameIconsAsTheWrappedStyle_data();
    void sameIconsAsTheWrappedStyle();
    void madeOnlyWhenUsedAndOnce();
    void plainOptionIsKeptTypedOptionMakesAtOnce();
    void goneWidgetOrStyleIsNoCrash();
    void installedOnceOverTheApplicationStyle();
};

void TestDeferredIconStyle::sameIconsAsTheWrappedStyle_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("tool bar extension") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    QTest::newRow("MDI window menu") << int(QStyle::SP_TitleBarMenuButton);
    QTest::newRow("title bar close") << int(QStyle::SP_TitleBarCloseButton);
    QTest::newRow("warning") << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("open folder") << int(QStyle::SP_DirOpenIcon);
    QTest::newRow("past the last") << int(QStyle::SP_CustomBase);
}

// The rows cover tool bar, title bar, message box and file icons, plus SP_CustomBase past the last
// standard one, where the deferred icon must be null exactly when Fusion's is.
void TestDeferredIconStyle::sameIconsAsTheWrappedStyle()
{
    QFETCH(int, which);
    const auto sp = QStyle::StandardPixmap(which);
    // Two separate Fusion instances, so the reference shares no made pictures with the wrapped
    // style and any difference in what is made shows.
    std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
    DeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon expected = reference->standardIcon(sp);
    const QIcon icon = deferred.standardIcon(sp);
    QCOMPARE(icon.isNull(), expected.isNull());
    QCOMPARE(icon.availableSizes(), expected.availableSizes());
    // Both the size each request resolves to and the pixels drawn must match, from below 16 up to
    // 64.
    for (int size : {16, 24, 32, 64}) {
        QCOMPARE(icon.actualSize(QSize(size, size)), expected.actualSize(QSize(size, size)));
        QCOMPARE(imageOf(icon, size), imageOf(expected, size));
    }
    // Drawn through a painter (menus and buttons draw icons this way).
    QImage drawn(32, 32, QImage::Format_ARGB32), wanted(32, 32, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    wanted.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        icon.paint(&p, drawn.rect(), Qt::AlignCenter, QIcon::Disabled);
        QPainter q(&wanted);
        expected.paint(&q, wanted.rect(), Qt::AlignCenter, QIcon::Disabled);
    }
    QCOMPARE(drawn, wanted);
}

void TestDeferredIconStyle::madeOnlyWhenUsedAndOnce()
{
    // The deferred style takes the counting style, so the test never deletes it itself.
    auto *counting = new CountingStyle;
    DeferredIconStyle deferred(counting);
    const QIcon icon = deferred.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // Asking for the icon only records the request; nothing is read from the wrapped style yet.
    QCOMPARE(counting->calls, 0);
    // Copies share what is made: the picture is read once.
    const QIcon copy = icon;
    QIcon detached = icon;
    detached.detach();
    QVERIFY(!imageOf(copy, 16).isNull());
    // Drawing any copy makes the picture once; afterwards other sizes, the plain copy and even the
    // detached copy reuse it, so the count stays at 1.
    QCOMPARE(counting->calls, 1);
    QVERIFY(!imageOf(icon, 32).isNull());
    QVERIFY(!imageOf(detached, 16).isNull());
    QCOMPARE(counting->calls, 1);
    // Another request is another icon, made when it is used.
    const QIcon other = deferred.standardIcon(QStyle::SP_TitleBarMenuButton);
    QCOMPARE(counting->calls, 1);
    // isNull() alone is enough to make the icon, so the count moves from 1 to 2 here.
    QVERIFY(!other.isNull());
    QCOMPARE(counting->calls, 2);
}

void TestDeferredIconStyle::plainOptionIsKeptTypedOptionMakesAtOnce()
{
    auto *counting = new CountingStyle;
    DeferredIconStyle deferred(counting);
    QWidget widget;
    {
        // A plain QStyleOption is kept with the request: its RightToLeft direction reaches the
        // wrapped style later, although the caller changed its own option back before the icon was
        // drawn.
        QStyleOption plain;
        plain.direction = Qt::RightToLeft;
        const QIcon icon = deferred.standardIcon(QStyle::SP_ArrowBack, &plain, &widget);
        plain.direction = Qt::LeftToRight; // the caller's option is its own again
        QCOMPARE(counting->calls, 0);
        icon.pixmap(16);
        QCOMPARE(counting->calls, 1);
        QVERIFY(counting->lastHadOption);
        QCOMPARE(counting->lastDirection, Qt::RightToLeft);
        QCOMPARE(counting->lastWidget, &widget);
    }
    {
        // A typed option is not kept, so the icon is made at once: the count goes from 1 to 2
        // without the icon being drawn.
        QStyleOptionButton typed;
        typed.direction = Qt::RightToLeft;
        deferred.standardIcon(QStyle::SP_ArrowBack, &typed, &widget);
        QCOMPARE(counting->calls, 2);
        QCOMPARE(counting->lastDirection, Qt::RightToLeft);
    }
}

void TestDeferredIconStyle::goneWidgetOrStyleIsNoCrash()
{
    auto *counting = new CountingStyle;
    auto deferred = std::make_unique<DeferredIconStyle>(counting);
    auto *widget = new QWidget;
    // The widget is deleted before the icon is made; the wrapped style is then given a null widget
    // rather than the gone one, and the picture is still made.
    const QIcon forGoneWidget = deferred->standardIcon(QStyle::SP_DirOpenIcon, nullptr, widget);
    delete widget;
    QVERIFY(!forGoneWidget.pixmap(16).isNull());
    QCOMPARE(counting->lastWidget, nullptr);

    const QIcon forGoneStyle = deferred->standardIcon(QStyle::SP_DirOpenIcon);
    // With the style gone the icon cannot be made: it reports null and gives an empty pixmap
    // instead of reaching the deleted style.
    deferred.reset(); // takes the wrapped style with it
    QVERIFY(forGoneStyle.isNull());
    QVERIFY(forGoneStyle.pixmap(16).isNull());
}

void TestDeferredIconStyle::installedOnceOverTheApplicationStyle()
{
    // useDeferredIconStyle wraps whatever style the application had, so the installed style's base
    // keeps that style's name.
    const QString before = QApplication::style()->name();
    useDeferredIconStyle();
    auto *installed = qobject_cast<DeferredIconStyle *>(QApplication::style());
    QVERIFY(installed);
    QCOMPARE(installed->baseStyle()->name(), before);
    // A second call must not wrap the deferred style again: the application style stays the same
    // object.
    useDeferredIconStyle();
    QCOMPARE(QApplication::style(), installed);
    // Widgets made after it draw with it.
    QWidget widget;
    QCOMPARE(widget.style(), installed);
}

QTEST_MAIN(TestDeferredIconStyle)
#include "tst_deferrediconstyle.moc"
