// SPDX-License-Identifier: MIT
// The server's name methods and BrwsrRelPath, without the bus.

#include "names.h"
#include "runtimeerror.h"
#include "servertests.h"

#include <QtTest>

using namespace quorlit;

// Test object for the path-splitting, extension-changing and relative-path helpers; every slot is
// a data-driven pair or a single check, and no slot needs an application object.
class tst_QuorlitNames : public QObject
{
    Q_OBJECT

private slots:
    void splitNames_data();
    void splitNames();
    void emptyNameFailsWithInvalidArgument_data();
    void emptyNameFailsWithInvalidArgument();
    void changeFileExt_data();
    void changeFileExt();
    void brwsrRelPath_data();
    void brwsrRelPath();
    void brwsrRelPathWithNothingToJoinFails();
    void emptyMethodsGiveEmptyText_data();
    void emptyMethodsGiveEmptyText();
};

namespace {

// Builds an absolute path with `components` numbered directory levels ending in `file`, for
// example deepPath(2, "f.txt") gives "/d1/d2/f.txt", so rows can exceed a fixed count of
// separators without writing the path out.
QString deepPath(int components, const QString &file)
{
    QString path;
    for (int i = 1; i <= components; ++i)
        path += QStringLiteral("/d%1").arg(i);
    return path + u'/' + file;
}

} // namespace

// Each row pins the name, directory and extension that one path splits into. Read together, the
// rows show the rules: only '/' separates, and a separator or dot at index 0 does not count. The
// name is the text after the last separator, the directory runs up to and including it, and the
// extension is the text after the last dot. When there is no such separator or dot, the name or
// extension is the whole path.
void tst_QuorlitNames::splitNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("extension");

    QTest::newRow("full path") << "/java/Hello.java"
                               << "Hello.java"
                               << "/java/"
                               << "java";
    QTest::newRow("name only") << "Hello.java"
                               << "Hello.java"
                               << ""
                               << "java";
    // A trailing separator leaves an empty name, and with no dot the extension falls back to the
    // whole path.
    QTest::newRow("ends with separator") << "/home/"
                                         << ""
                                         << "/home/"
                                         << "/home/";
    // The only separator sits at index 0, so it is not used: the whole path is the name and the
    // directory is empty.
    QTest::newRow("separator only first") << "/x"
                                          << "/x"
                                          << ""
                                          << "/x";
    QTest::newRow("one character") << "x"
                                   << "x"
                                   << ""
                                   << "x";
    // The last dot is searched across the whole path, not just the name, so the extension here
    // spans the separator.
    QTest::newRow("dot in directory") << "/my.dir/readme"
                                      << "readme"
                                      << "/my.dir/"
                                      << "dir/readme";
    // The dot at index 0 does not start an extension, so the whole name comes back.
    QTest::newRow("dot only first") << ".bashrc"
                                    << ".bashrc"
                                    << ""
                                    << ".bashrc";
    QTest::newRow("two separators") << "//"
                                    << ""
                                    << "//"
                                    << "//";
    // With no '/' the whole string is the name, yet the extension still comes from its last dot.
    QTest::newRow("backslash is no separator") << "C:\\java\\Hello.java"
                                               << "C:\\java\\Hello.java"
                                               << ""
                                               << "java";
    // Only the last dot counts, so "c.tar.gz" gives "gz" and the dot in "a.b" is ignored.
    QTest::newRow("relative with two dots") << "src/a.b/c.tar.gz"
                                            << "c.tar.gz"
                                            << "src/a.b/"
                                            << "gz";
    const QString deep = deepPath(40, QStringLiteral("f.txt"));
    // chopped(5) removes the five characters of "f.txt", leaving the directory with its trailing
    // separator.
    QTest::newRow("more than 20 separators") << deep << "f.txt" << deep.chopped(5) << "txt";
    // A 40001-character directory pushes the path past 32767 characters, so no length limit of
    // that size may cut the split short.
    const QString longDir = u'/' + QString(40000, u'd');
    QTest::newRow("longer than 32767")
        << longDir + QStringLiteral("/f.txt") << "f.txt" << longDir + u'/' << "txt";
    // The explicit length of 7 keeps the embedded NUL in the string, and the split still happens
    // at the '/' after it, so NUL must not end the scan.
    QTest::newRow("NUL inside") << QString::fromUtf16(u"a\0b/c.d", 7) << "c.d"
                                << QString::fromUtf16(u"a\0b/", 4) << "d";
}

// All three splitters get the same path, so one row checks that name, directory and extension
// agree with each other.
void tst_QuorlitNames::splitNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, directory);
    QFETCH(QString, extension);

    QCOMPARE(FindFileName(path), name);
    QCOMPARE(FindFilePath(path), directory);
    QCOMPARE(FindFileExt(path), extension);
}

// Each row wraps one helper called with an empty QString, so a single test body can check all four
// for the same error.
void tst_QuorlitNames::emptyNameFailsWithInvalidArgument_data()
{
    QTest::addColumn<std::function<void()>>("call");
    QTest::newRow("FindFileName") << std::function<void()>([] { FindFileName({}); });
    QTest::newRow("FindFilePath") << std::function<void()>([] { FindFilePath({}); });
    QTest::newRow("FindFileExt") << std::function<void()>([] { FindFileExt({}); });
    QTest::newRow("ChangeFileExt")
        << std::function<void()>([] { ChangeFileExt({}, QStringLiteral("class")); });
}

// errorOf runs the call and returns the error code it raised; each helper must reject an empty
// name with InvalidArgument rather than return a value.
void tst_QuorlitNames::emptyNameFailsWithInvalidArgument()
{
    QFETCH(std::function<void()>, call);
    QCOMPARE(errorOf(call), int(InvalidArgument));
}

// Rows pin how ChangeFileExt replaces everything from the last dot found beyond index 0, or
// appends a dot and the extension when there is none.
void tst_QuorlitNames::changeFileExt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");

    QTest::newRow("java to class") << "/java/Hello.java"
                                   << "class"
                                   << "/java/Hello.class";
    // The dot stays even when the new extension is empty, so the result is "Hello." and not
    // "Hello".
    QTest::newRow("empty extension keeps dot") << "Hello.java"
                                               << ""
                                               << "Hello.";
    QTest::newRow("last dot") << "a.b.c"
                              << "x"
                              << "a.b.x";
    // The last dot is in the directory, so everything after it, including "dir/readme", is
    // replaced and the result loses its name part.
    QTest::newRow("dot in directory counts") << "/my.dir/readme"
                                             << "txt"
                                             << "/my.txt";
    QTest::newRow("no dot appends") << "Makefile"
                                    << "class"
                                    << "Makefile.class";
    // A leading dot is not an extension dot, so ".bak" is appended instead of replacing "bashrc".
    QTest::newRow("dot only first appends") << ".bashrc"
                                            << "bak"
                                            << ".bashrc.bak";
    // A 40000-character base name checks that replacement works past 32767 characters.
    const QString longName = QString(40000, u'n');
    QTest::newRow("longer than 32767")
        << longName + QStringLiteral(".java") << QStringLiteral("html")
        << longName + QStringLiteral(".html");
}

void tst_QuorlitNames::changeFileExt()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(ChangeFileExt(name, extension), expected);
}

// Rows pin the relative link BrwsrRelPath builds from a next path to a current path, including how
// many "../" steps a trailing separator or a file name in `current` adds.
void tst_QuorlitNames::brwsrRelPath_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");

    // An empty next path gives an empty result rather than an error.
    QTest::newRow("empty next") << ""
                                << "/a/b"
                                << "";
    // A next path without any separator comes back unchanged.
    QTest::newRow("no separator") << "page.html"
                                  << "/a/b/c.html"
                                  << "page.html";
    QTest::newRow("same path") << "C:/a/b.html"
                               << "C:/a/b.html"
                               << "b.html";
    QTest::newRow("sibling directory") << "C:/a/b/x.html"
                                       << "C:/a/c"
                                       << "../b/x.html";
    QTest::newRow("same directory") << "C:/a/b/x.html"
                                    << "C:/a/b/y.html"
                                    << "x.html";
    // A trailing separator on `current` adds one more "../" than the same directory without it
    // (compare the "sibling directory" row).
    QTest::newRow("directory with separator") << "C:/a/b/x.html"
                                              << "C:/a/c/"
                                              << "../../b/x.html";
    QTest::newRow("file in sibling") << "C:/a/b/x.html"
                                     << "C:/a/c/y.html"
                                     << "../../b/x.html";
    QTest::newRow("absolute") << "/a/b/x.html"
                              << "/a/c/y.html"
                              << "../../b/x.html";
    QTest::newRow("current deeper") << "/a/x.html"
                                    << "/a/b/c/y.html"
                                    << "../../x.html";
    QTest::newRow("current without separator") << "a/x.html"
                                               << "y.html"
                                               << "a/x.html";
    // Components that differ only by case are not treated as equal, and this row records the exact
    // result that case gives.
    QTest::newRow("components compared case-sensitively") << "/A/x.html"
                                                          << "/a/x.html"
                                                          << "A";
    // Thirty identical directory levels differ only in the file name, so the result is just the
    // next file name.
    const QString next = deepPath(30, QStringLiteral("x.html"));
    const QString current = deepPath(30, QStringLiteral("y.html"));
    QTest::newRow("more than 21 components") << next << current << "x.html";
    // A 40000-character directory component must survive whole into the relative result.
    const QString longDir = QString(40000, u'd');
    QTest::newRow("longer than 32767")
        << QStringLiteral("/a/") + longDir + QStringLiteral("/x.html")
        << QStringLiteral("/a/e/y.html")
        << QStringLiteral("../../") + longDir + QStringLiteral("/x.html");
}

void tst_QuorlitNames::brwsrRelPath()
{
    QFETCH(QString, next);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QCOMPARE(BrwsrRelPath(next, current), expected);
}

// When the paths differ only by components that `current` adds, next has nothing of its own left
// to join, and BrwsrRelPath must raise InvalidArgument instead of returning a path.
void tst_QuorlitNames::brwsrRelPathWithNothingToJoinFails()
{
    // Only padding differs: no component of the next path is left to join.
    QCOMPARE(errorOf([] { BrwsrRelPath(QStringLiteral("a/b"), QStringLiteral("a/b/c")); }),
             int(InvalidArgument));
}

// Inputs range from empty to 100000 characters, so CharSearch and Relativity must return an empty
// QString whatever their arguments are.
void tst_QuorlitNames::emptyMethodsGiveEmptyText_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("texts") << "a"
                           << "banana";
    QTest::newRow("long") << QString(100000, u'x') << QString(3, u'/');
}

void tst_QuorlitNames::emptyMethodsGiveEmptyText()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The comparison is against a default QString, so both methods must return empty text.
    QCOMPARE(CharSearch(first, second), QString());
    QCOMPARE(Relativity(first, second), QString());
}

// No QApplication is created, so these tests must not touch anything that needs one.
QTEST_APPLESS_MAIN(tst_QuorlitNames)
#include "tst_quorlitnames.moc"
