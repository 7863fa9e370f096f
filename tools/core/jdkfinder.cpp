// SPDX-License-Identifier: MIT
#include "tools/core/jdkfinder.h"

#include "tools/core/kittools.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace corvane {

namespace {

// cleanPath also drops a trailing '/' and doubled ones, so "/opt/jdk//bin/" and "/opt/jdk/bin"
// both become "/opt/jdk/bin/". The slash is then added back because tool names are put directly
// after the directory.
QString withSlash(const QString &dir)
{
    QString d = QDir::cleanPath(dir);
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

// Holds the canonical javac paths already looked at during one findJdk call. A JDK reached through
// $JAVA_HOME, through PATH and under a JVM root is therefore asked for its version only once.
class Candidates
{
public:
    explicit Candidates(const JavacVersionOf &versionOf) : m_versionOf(versionOf) {}

    // The version of the JDK in binDirectory; nothing when it holds no
    // javac that answers, or it was looked at before.
    std::optional<FoundJdk> look(const QString &binDirectory)
    {
        if (binDirectory.isEmpty())
            return std::nullopt;
        const QString dir = withSlash(binDirectory);
        const QString javac = dir + QStringLiteral("javac");
        if (!isExecutableFile(javac))
            return std::nullopt;
        // Links are resolved here, so a javac reached through a linked directory and the real file
        // it leads to count as one candidate.
        const QString canonical = QFileInfo(javac).canonicalFilePath();
        if (m_seen.contains(canonical))
            return std::nullopt;
        // Marked before the question is asked, so a javac that answers nothing is not asked again
        // either.
        m_seen.insert(canonical);
        const std::optional<int> version = m_versionOf(javac);
        if (!version)
            return std::nullopt;
        return FoundJdk{dir, *version};
    }

private:
    // Only a reference is kept, so the function must outlive this object; here both live only for
    // one findJdk call.
    const JavacVersionOf &m_versionOf;
    QSet<QString> m_seen;
};

} // namespace

std::optional<FoundJdk> findJdk(const JdkSearch &search, const JavacVersionOf &versionOf)
{
    Candidates candidates(versionOf);
    if (!search.javaHome.isEmpty()) {
        // A javac under $JAVA_HOME is returned at once, even when a JVM root holds a newer
        // version.
        if (auto jdk = candidates.look(search.javaHome + QStringLiteral("/bin")))
            return jdk;
    }
    const QStringList dirs = search.searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!dirs.isEmpty()) {
        const QString javac = QStandardPaths::findExecutable(QStringLiteral("javac"), dirs);
        // findExecutable returns the first javac in PATH order. Resolving it turns a link such as
        // /usr/bin/javac into the real file, and the directory of that file is what gets returned.
        const QString resolved = javac.isEmpty() ? QString() : QFileInfo(javac).canonicalFilePath();
        if (!resolved.isEmpty()) {
            if (auto jdk = candidates.look(QFileInfo(resolved).path()))
                return jdk;
        }
    }
    QList<FoundJdk> installed;
    for (const QString &root : search.jvmRoots) {
        const QDir dir(root);
        // Listed by name so that the stable sort below keeps equal versions in directory-name
        // order.
        const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            if (auto jdk = candidates.look(dir.filePath(name) + QStringLiteral("/bin")))
                installed.append(*jdk);
        }
    }
    // Newest first; among equal versions the order of the names.
    std::stable_sort(installed.begin(), installed.end(),
                     [](const FoundJdk &a, const FoundJdk &b) { return a.version > b.version; });
    if (installed.isEmpty())
        return std::nullopt;
    return installed.constFirst();
}

JdkSearch currentJdkSearch()
{
    JdkSearch search;
    search.javaHome = qEnvironmentVariable("JAVA_HOME");
    search.searchPath = qEnvironmentVariable("PATH");
    return search;
}

} // namespace corvane
