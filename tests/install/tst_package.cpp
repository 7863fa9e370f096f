// SPDX-License-Identifier: MIT
// The Debian package built with CPack: what it holds (the programs under
// /usr/libexec/corvane, the links in /usr/bin, the bus activation file),
// what it depends on, and lintian's verdict where lintian is installed.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one finished program: whether it succeeded and what it printed on both channels
// together.
struct Run
{
    // True only when the program ended by itself within the time limit and with exit status 0.
    bool ok = false;
    QString output;
};

// Starts the program and waits up to timeoutMs (ten minutes by default). Standard output and
// standard error are collected as one text. When the program fails and printed nothing, for
// example because it could not be started, the QProcess error string is used as the output so that
// the failure message still says something.
Run run(const QString &program, const QStringList &arguments, int timeoutMs = 600000)
{
    QProcess p;
    // Merging the channels keeps error lines next to the output lines they were written after.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    Run r;
    r.ok =
        p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.output = QString::fromUtf8(p.readAll());
    if (r.output.isEmpty() && !r.ok)
        r.output = p.errorString();
    return r;
}

} // namespace

// Builds the package once in initTestCase. The other slots then inspect that same .deb: its file
// listing, its control fields and lintian's report.
class tst_Package : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;
    // Absolute path of the single .deb that cpack wrote into m_out.
    QString m_deb;
    // Output of dpkg-deb -c, with one tar-style line per entry, kept for contents().
    QString m_listing;

private slots:
    void initTestCase();
    void contents_data();
    void contents();
    void control();
    void lintian();
};

// CORVANE_BUILD_DIR must name a configured build that holds CPackConfig.cmake. The build is
// packaged as DEB into a temporary directory and then listed. A failure here stops the remaining
// slots, which all rely on m_deb and m_listing.
void tst_Package::initTestCase()
{
    const QString build = qEnvironmentVariable("CORVANE_BUILD_DIR");
    QVERIFY2(!build.isEmpty(), "CORVANE_BUILD_DIR names the build to package");
    QVERIFY(m_out.isValid());
    const Run packed =
        run(QStringLiteral("cpack"),
            {QStringLiteral("--config"), build + QStringLiteral("/CPackConfig.cmake"),
             QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_out.path()});
    QVERIFY2(packed.ok, qPrintable(packed.output));
    const QStringList debs =
        QDir(m_out.path()).entryList({QStringLiteral("corvane_*.deb")}, QDir::Files);
    // Exactly one matching package is expected, so the name used below is never a choice between
    // several.
    QCOMPARE(debs.size(), 1);
    // Checks the Debian name shape corvane_<version>_<arch>.deb, for example
    // corvane_1.2.0_amd64.deb. The version starts with a digit and holds only digits and dots. The
    // architecture uses lowercase letters and digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^corvane_[0-9][0-9.]*_[a-z0-9]+\\.deb$"))
                 .match(debs.constFirst())
                 .hasMatch(),
             qPrintable(debs.constFirst()));
    // filePath joins the temporary directory with the file name, giving the absolute path.
    m_deb = m_out.filePath(debs.constFirst());
    const Run listed = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
    QVERIFY2(listed.ok, qPrintable(listed.output));
    m_listing = listed.output;
}

// Entries of `dpkg-deb -c`: a file, or a link with its target.
void tst_Package::contents_data()
{
    // Each row is the text that ends one listing line: either a path, or "path -> target" for a
    // symbolic link.
    QTest::addColumn<QString>("entry");
    // Link targets are relative, so ./usr/bin/corvane resolves to ./usr/libexec/corvane/corvane
    // wherever the package is unpacked.
    QTest::newRow("corvane link") << "./usr/bin/corvane -> ../libexec/corvane/corvane";
    QTest::newRow("quorlit link") << "./usr/bin/quorlit -> ../libexec/corvane/quorlit";
    // addRow formats the row name, giving names such as "program mulvane".
    for (const char *program : {"corvane", "quorlit", "mulvane", "tarnwell"})
        QTest::addRow("program %s", program)
            << QStringLiteral("./usr/libexec/corvane/%1").arg(QLatin1String(program));
    QTest::newRow("bus activation file") << "./usr/share/dbus-1/services/Quorlib.Quorlit.service";
    QTest::newRow("desktop entry") << "./usr/share/applications/Tolvex.desktop";
    QTest::newRow("project desktop entry") << "./usr/share/applications/TolvexProject.desktop";
    QTest::newRow("icon") << "./usr/share/icons/hicolor/scalable/apps/corvane.svg";
    QTest::newRow("AppStream") << "./usr/share/metainfo/org.corvane.Corvane.metainfo.xml";
    QTest::newRow("MIME package") << "./usr/share/mime/packages/corvane-vjp.xml";
    QTest::newRow("manual page") << "./usr/share/man/man1/corvane.1.gz";
    QTest::newRow("copyright") << "./usr/share/doc/corvane/copyright";
}

void tst_Package::contents()
{
    QFETCH(QString, entry);
    // Each line ends with the entry's name (and a link's target).
    const QStringList lines = m_listing.split(QLatin1Char('\n'));
    // A line matches when it ends with a blank followed by the entry, so the whole path must
    // match. Its first character, the file type from the permission column, must be 'l' for a row
    // containing " -> " and '-' for a plain file. Example: "lrwxrwxrwx root/root 0 ...
    // ./usr/bin/corvane -> ../libexec/corvane/corvane".
    const bool found = std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
        return line.endsWith(QLatin1Char(' ') + entry) &&
               line.startsWith(QLatin1Char(entry.contains(QLatin1String(" -> ")) ? 'l' : '-'));
    });
    // On failure the whole listing is printed, so the actual names can be compared with the
    // expected one.
    QVERIFY2(found, qPrintable(m_listing));
    // Owned by root, whoever built it.
    for (const QString &line : lines) {
        // Skips the empty string that split leaves after the final newline. Every other line,
        // directories included, must show root/root as owner and group.
        if (!line.isEmpty())
            QVERIFY2(line.contains(QLatin1String(" root/root ")), qPrintable(line));
    }
}

// Reads the control fields with dpkg-deb -f, then checks the package name, the Depends line and
// the description.
void tst_Package::control()
{
    const Run fields = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb});
    QVERIFY2(fields.ok, qPrintable(fields.output));
    QVERIFY(fields.output.contains(QLatin1String("Package: corvane\n")));
    // MultilineOption makes ^ and $ match at each line, so the capture holds only the value of the
    // Depends field.
    const QRegularExpressionMatch depends =
        QRegularExpression(QStringLiteral("^Depends: (.*)$"), QRegularExpression::MultilineOption)
            .match(fields.output);
    QVERIFY2(depends.hasMatch(), qPrintable(fields.output));
    // The wanted names are searched for as substrings of the whole list. A versioned entry such as
    // "libc6 (>= 2.34)" therefore still counts for libc6.
    const QString list = depends.captured(1);
    // Computed from the programs' libraries, plus the console and the bus.
    for (const char *wanted : {"libqt6widgets6", "libqt6dbus6", "libx11-6", "libxtst6", "libc6",
                               "xterm", "dbus-session-bus"})
        QVERIFY2(list.contains(QLatin1String(wanted)), qPrintable(list));
    // The description must match exactly up to the end of its first line.
    QVERIFY(
        fields.output.contains(QLatin1String("Description: small, fast IDE for Java sources\n")));
}

void tst_Package::lintian()
{
    // When lintian is not on PATH, the slot is skipped rather than failed.
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty())
        QSKIP("lintian is not installed.");
    // --tag-display-limit 0 shows every occurrence of each tag instead of a capped number.
    const Run checked =
        run(lintian, {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), m_deb});
    // lintian ends with a failure for errors; warnings are reported, not failed.
    const QStringList errors =
        checked.output.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^E: ")));
    QVERIFY2(errors.isEmpty(), qPrintable(checked.output));
    // Also fails when lintian could not run or exited non-zero without printing an error line.
    QVERIFY2(checked.ok, qPrintable(checked.output));
    // Any remaining output, such as warnings, is still printed for information.
    if (!checked.output.trimmed().isEmpty())
        qInfo().noquote() << "lintian says:\n" << checked.output;
}

QTEST_GUILESS_MAIN(tst_Package)
#include "tst_package.moc"
