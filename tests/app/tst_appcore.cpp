// SPDX-License-Identifier: MIT
// The shell's logic without windows: the command-line grammar, the stored
// placement, the kit values and the status bar's text.
#include "app/core/commandline.h"
#include "app/core/placement.h"
#include "app/core/statusline.h"
#include "platform/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>
#include <climits>

using namespace corvane;
using Mode = StartRequest::Mode;

// Each test that stores settings gets its own file in m_dir, usually named by the data tag. That
// way no row reads another row's values.
class TestAppCore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The file lives in the fixture's temporary directory, which is removed along with the
    // fixture.
    SettingsStore store(const char *name)
    {
        return SettingsStore(m_dir.filePath(QString::fromLatin1(name)));
    }

private slots:
    // A text of at least four characters whose first two are "/p" (either case) is a project, and
    // its path starts at the fifth character. The third character is skipped without a check:
    // "/px/w/b.vjp" gives "/w/b.vjp". Shorter texts and all others are files, kept verbatim with
    // their blanks and quotes.
    void argumentGrammar_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << "" << int(Mode::NoArgument) << "";
        QTest::newRow("project") << "/p /w/demo.vjp" << int(Mode::Project) << "/w/demo.vjp";
        QTest::newRow("upper P") << "/P /w/demo.vjp" << int(Mode::Project) << "/w/demo.vjp";
        QTest::newRow("third char dropped") << "/px/w/b.vjp" << int(Mode::Project) << "/w/b.vjp";
        QTest::newRow("/p alone") << "/p" << int(Mode::File) << "/p";
        QTest::newRow("/p and blank") << "/p " << int(Mode::File) << "/p ";
        QTest::newRow("three chars") << "/px" << int(Mode::File) << "/px";
        QTest::newRow("one char") << "x" << int(Mode::File) << "x";
        QTest::newRow("four chars project") << "/p a" << int(Mode::Project) << "a";
        QTest::newRow("file") << "/w/Hello.java" << int(Mode::File) << "/w/Hello.java";
        QTest::newRow("blanks kept") << " /p x " << int(Mode::File) << " /p x ";
        QTest::newRow("quotes kept") << "\"a b\".java" << int(Mode::File) << "\"a b\".java";
        // This path passes the existence check, so it stays a file even though it begins with
        // "/p". The missing one becomes a project with its first four characters dropped.
        QTest::newRow("an existing file that begins with /p")
            << "/proc/x/Hello.java" << int(Mode::File) << "/proc/x/Hello.java";
        QTest::newRow("a missing file that begins with /p")
            << "/proc/x/Missing.java" << int(Mode::Project) << "oc/x/Missing.java";
    }
    void argumentGrammar()
    {
        QFETCH(QString, a);
        QFETCH(int, mode);
        QFETCH(QString, path);
        // Only "/proc/x/Hello.java" names an existing file here.
        const StartRequest r = parseArgumentText(
            a, [](const QString &path) { return path == QLatin1String("/proc/x/Hello.java"); });
        QCOMPARE(int(r.mode), mode);
        QCOMPARE(r.path, path);
    }

    // The arguments are joined with one blank each. A single argument that already holds blanks
    // comes back unchanged, and an empty list gives a null string.
    void argumentTextJoinsWithSingleBlanks()
    {
        QCOMPARE(argumentText({QStringLiteral("/p"), QStringLiteral("/w/demo.vjp")}),
                 QStringLiteral("/p /w/demo.vjp"));
        QCOMPARE(argumentText({QStringLiteral("/p /w/demo.vjp")}),
                 QStringLiteral("/p /w/demo.vjp"));
        QCOMPARE(argumentText({}), QString());
        // A 10000-character argument must parse back whole as a file path, so neither the joining
        // nor the parsing may shorten it.
        const QString longArg(10000, QLatin1Char('x'));
        QCOMPARE(parseArgumentText(argumentText({longArg})).path, longArg);
    }

    // A missing or non-numeric S_Top falls back to 795. Negative values and values padded with
    // blanks are accepted.
    void placementDefaultsAndFallbacks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("top");
        QTest::newRow("missing") << QString() << 795;
        QTest::newRow("number") << "1200" << 1200;
        QTest::newRow("not a number") << "abc" << 795;
        QTest::newRow("negative") << "-300" << -300;
        QTest::newRow("blanks around") << " 420 " << 420;
    }
    void placementDefaultsAndFallbacks()
    {
        QFETCH(QString, stored);
        QFETCH(int, top);
        SettingsStore s = store(QTest::currentDataTag());
        // A null text means the key is never written, which is the "missing" row. Only S_Top is
        // ever written, so the other three fields must keep their defaults.
        if (!stored.isNull())
            s.save(QStringLiteral("S_Top"), QStringLiteral("S_Top"), stored);
        const Placement p = ReadPlacement(s);
        QCOMPARE(p.top, top);
        QCOMPARE(p.left, 970);
        QCOMPARE(p.height, 6180);
        QCOMPARE(p.width, 7590);
    }

    // Saving what was just read must give the same values again, so repeated save-and-read cycles
    // cannot drift.
    void placementRoundTripsWithoutCreeping()
    {
        SettingsStore s = store("roundtrip.ini");
        // The fields are in the order top, left, height, width, which is not the order the file is
        // written in.
        const Placement p{100, 200, 3000, 4000};
        SavePlacement(s, p);
        QCOMPARE(ReadPlacement(s), p);
        SavePlacement(s, ReadPlacement(s));
        QCOMPARE(ReadPlacement(s), p);
        // Written in the order top, left, width, height.
        QStringList keys;
        QFile f(s.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The key names are searched in the raw file text, so the check depends on the order in
        // which the lines were written.
        QVERIFY(text.indexOf("S_Top") < text.indexOf("S_Left"));
        QVERIFY(text.indexOf("S_Left") < text.indexOf("S_Width"));
        QVERIFY(text.indexOf("S_Width") < text.indexOf("S_Height"));
    }

    // A frame that still touches a screen is left alone. A frame wholly off every screen is moved
    // just inside: x 5000 becomes 1280 - 506 = 774, and -3000 becomes 0. With a second screen
    // spanning x 1280 to 2280, x 4000 becomes 2280 - 100 = 2180.
    void keepOnScreens_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("on screen") << QRect(64, 53, 506, 412) << QRect(64, 53, 506, 412);
        QTest::newRow("partly off") << QRect(1200, 900, 506, 412) << QRect(1200, 900, 506, 412);
        QTest::newRow("far right")
            << QRect(5000, 100, 506, 412) << QRect(1280 - 506, 100, 506, 412);
        QTest::newRow("far up left") << QRect(-3000, -3000, 506, 412) << QRect(0, 0, 506, 412);
        QTest::newRow("right of second") << QRect(4000, 10, 100, 100) << QRect(2180, 10, 100, 100);
    }
    void keepOnScreens()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1000, 800)};
        // Only the "right of second" row is given both screens; every other row gets the first
        // screen alone.
        QCOMPARE(
            corvane::keepOnScreens(frame, QTest::currentDataTag() == QByteArray("right of second")
                                              ? screens
                                              : QList<QRect>{screens.first()}),
            expected);
        // With no screens at all, every frame comes back untouched.
        QCOMPARE(corvane::keepOnScreens(frame, {}), frame);
    }

    // On the right: 800 + 8 = 808. "Just fits" ends at 980 + 300 = 1280, exactly the area's right
    // edge. When there is no room on the right the window goes left: 400 - 8 - 300 = 92. With no
    // room on either side it is pushed against the right edge at 1280 - 300 = 980. Vertically it
    // is kept inside the area: y 0 becomes 24, and 900 becomes 1024 - 400 = 624.
    void besideMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("expected");
        // A 300 x 400 window beside the main window, 8 pixels from it, on a
        // 1280 x 1000 area below a 24-pixel panel.
        QTest::newRow("room on the right") << QRect(0, 100, 800, 600) << QPoint(808, 100);
        QTest::newRow("just fits") << QRect(0, 100, 972, 600) << QPoint(980, 100);
        QTest::newRow("no room right: on the left") << QRect(400, 100, 870, 600) << QPoint(92, 100);
        QTest::newRow("no room either side: against the right edge")
            << QRect(0, 100, 1270, 600) << QPoint(980, 100);
        QTest::newRow("top kept inside") << QRect(0, 0, 500, 2000) << QPoint(508, 24);
        QTest::newRow("bottom kept inside") << QRect(0, 900, 500, 100) << QPoint(508, 624);
    }
    void besideMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(QPoint, expected);
        QCOMPARE(corvane::besideMainWindow(main, QSize(300, 400), 8, QRect(0, 24, 1280, 1000)),
                 expected);
        // With an empty area the position is right() + 9. QRect::right() is left + width - 1, so
        // this is the 8-pixel gap past the main window's edge.
        QCOMPARE(corvane::besideMainWindow(main, QSize(300, 400), 8, QRect()),
                 QPoint(main.right() + 9, main.top()));
    }

    // The area is 24 * 15 = 360 twips down, 1280 * 15 = 19200 twips wide and 1000 * 15 = 15000
    // twips high. Fields are top, left, height, width.
    void clampPlacement_data()
    {
        // Screen area 1280 x 1000 pixels below a 24-pixel panel, in twips.
        const QRect area(0, 360, 19200, 15000);
        QTest::addColumn<QRect>("available");
        QTest::addColumn<Placement>("stored");
        QTest::addColumn<Placement>("expected");
        QTest::newRow("defaults fit") << area << Placement{} << Placement{};
        // An oversized width shrinks to the area's 19200, and left moves to 0. An oversized height
        // shrinks to 15000, and top moves to the area's top, 360.
        QTest::newRow("huge width")
            << area << Placement{795, 970, 6180, 1500000} << Placement{795, 0, 6180, 19200};
        QTest::newRow("huge height")
            << area << Placement{795, 970, 1500000, 7590} << Placement{360, 970, 15000, 7590};
        // INT_MAX in every field must end as the full area from its top-left corner, the same
        // result as the oversized rows.
        QTest::newRow("int limits") << area << Placement{INT_MAX, INT_MAX, INT_MAX, INT_MAX}
                                    << Placement{360, 0, 15000, 19200};
        // Negative or zero sizes are replaced by the defaults 6180 and 7590, while the edges are
        // kept.
        QTest::newRow("negative sizes")
            << area << Placement{795, 970, -6180, -1} << Placement{795, 970, 6180, 7590};
        QTest::newRow("zero sizes")
            << area << Placement{795, 970, 0, 0} << Placement{795, 970, 6180, 7590};
        QTest::newRow("far negative edges")
            << area << Placement{INT_MIN, -900000, 6180, 7590} << Placement{360, 0, 6180, 7590};
        // Edges past the area are pulled back until the window ends at the area's edge: top 360 +
        // 15000 - 6180 = 9180, and left 19200 - 7590 = 11610.
        QTest::newRow("past the bottom right")
            << area << Placement{15000, 18000, 6180, 7590} << Placement{9180, 11610, 6180, 7590};
        // Two 1280-pixel screens side by side make a 38400-twip area. Left 20000 + 7590 = 27590
        // fits inside it, so nothing moves.
        QTest::newRow("second screen to the right")
            << QRect(0, 0, 38400, 15360) << Placement{795, 20000, 6180, 7590}
            << Placement{795, 20000, 6180, 7590};
        // An empty area leaves even an absurd placement unchanged.
        QTest::newRow("no screen")
            << QRect() << Placement{1, 2, 1500000, -5} << Placement{1, 2, 1500000, -5};
    }
    // A stored size of millions of twips used to make a window of gigabytes.
    void clampPlacement()
    {
        QFETCH(QRect, available);
        QFETCH(Placement, stored);
        QFETCH(Placement, expected);
        QCOMPARE(corvane::clampPlacement(stored, available), expected);
    }

    // The text goes through ReadPlacement and then clampPlacement. 1500000 is clamped to the area
    // width of 19200. A number beyond int, a negative number, a word and a fraction all end up as
    // the default 7590.
    void storedTextsBecomeAWindowThatFits_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("expected");
        QTest::newRow("huge") << "1500000" << 19200;
        QTest::newRow("beyond int") << "99999999999" << 7590;
        QTest::newRow("negative") << "-7590" << 7590;
        QTest::newRow("not a number") << "wide" << 7590;
        QTest::newRow("fraction") << "7590.5" << 7590;
        QTest::newRow("ordinary") << "9000" << 9000;
    }
    void storedTextsBecomeAWindowThatFits()
    {
        QFETCH(QString, width);
        QFETCH(int, expected);
        SettingsStore s = store(QTest::currentDataTag());
        s.save(QStringLiteral("S_Width"), QStringLiteral("S_Width"), width);
        const Placement p = corvane::clampPlacement(ReadPlacement(s), QRect(0, 0, 19200, 15360));
        QCOMPARE(p.width, expected);
        // Whatever was stored, the window must lie wholly within the 19200-twip width.
        QVERIFY(p.left >= 0 && p.left + p.width <= 19200);
    }

    // The text is "Ln", the line, "Col", the column, then the line end and the encoding, separated
    // by two blanks. Numbers are printed in full, without group separators.
    void statusLineNamesPlaceAndForm_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start of a new document")
            << 1 << 1 << true << true << "Ln 1, Col 1  CR LF  UTF-8";
        QTest::newRow("LF and Latin-1") << 12 << 5 << false << false << "Ln 12, Col 5  LF  Latin-1";
        QTest::newRow("CR LF and Latin-1")
            << 3 << 40 << false << true << "Ln 3, Col 40  CR LF  Latin-1";
        QTest::newRow("LF and UTF-8") << 1000 << 1 << true << false << "Ln 1000, Col 1  LF  UTF-8";
        QTest::newRow("large numbers in full")
            << 1234567 << 65000 << true << true << "Ln 1234567, Col 65000  CR LF  UTF-8";
    }
    void statusLineNamesPlaceAndForm()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, utf8);
        QFETCH(bool, crlf);
        QFETCH(QString, expected);
        TextForm form;
        form.utf8 = utf8;
        form.lineEnd = crlf ? LineEnd::CrLf : LineEnd::Lf;
        QCOMPARE(statusLineText(line, column, form), expected);
    }

    // The position counts UTF-16 units, and the column counts characters from 1. A surrogate pair
    // is one character: after one pair, position 2 is column 2, and after two pairs, position 4 is
    // column 3. A lone low half counts as a character of its own. Positions beyond either end
    // clamp to the line's start or end.
    void caretColumnCountsCharacters_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("expected");
        const QString clef = QString::fromUtf8("\xf0\x9d\x84\x9e"); // two UTF-16 units
        QTest::newRow("empty line") << QString() << 0 << 1;
        QTest::newRow("line start") << "int x;" << 0 << 1;
        QTest::newRow("inside") << "int x;" << 4 << 5;
        QTest::newRow("line end") << "int x;" << 6 << 7;
        QTest::newRow("a tab is one character") << "\tx" << 1 << 2;
        QTest::newRow("after a pair") << (clef + QStringLiteral("ab")) << 2 << 2;
        QTest::newRow("after a pair and one more") << (clef + QStringLiteral("ab")) << 3 << 3;
        QTest::newRow("two pairs") << (clef + clef) << 4 << 3;
        QTest::newRow("lone low half counts")
            << QString(QChar(0xdc00)) + QStringLiteral("a") << 1 << 2;
        QTest::newRow("past the end is the end") << "ab" << 9 << 3;
        QTest::newRow("negative is the start") << "ab" << -1 << 1;
    }
    void caretColumnCountsCharacters()
    {
        QFETCH(QString, line);
        QFETCH(int, position);
        QFETCH(int, expected);
        QCOMPARE(caretColumn(line, position), expected);
    }
};

// This creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestAppCore)
#include "tst_appcore.moc"
