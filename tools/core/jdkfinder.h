// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvane {

// Where to look for a JDK.
struct JdkSearch
{
    QString javaHome;   // $JAVA_HOME
    QString searchPath; // $PATH
    // Directories holding one JDK per subdirectory.
    QStringList jvmRoots = {QStringLiteral("/usr/lib/jvm")};
};

struct FoundJdk
{
    QString binDirectory; // with its trailing '/', ready to be JSDKPath
    int version = 0;      // what its javac answered
};

// The major version a javac answers; nothing when it answers none.
using JavacVersionOf = std::function<std::optional<int>(const QString &javac)>;

// The first JDK found, looking in this order: $JAVA_HOME/bin, the directory
// of the javac on the search path (its links resolved), then the bin
// directories below the JVM roots, the newest version first. A candidate
// counts when it holds an executable javac that answers a version; one
// found twice is asked once.
std::optional<FoundJdk> findJdk(const JdkSearch &search, const JavacVersionOf &versionOf);

// The same over the environment of the running program and /usr/lib/jvm.
JdkSearch currentJdkSearch();

} // namespace corvane
