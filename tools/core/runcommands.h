// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>

namespace corvane {

// A path field of the run dialogs. What the user typed goes into the command
// as typed; a directory chosen with Browse is a name and is shell-quoted.
struct RunPath
{
    QString text;
    bool picked = false; // the field holds what Browse put there
};

// The fields of the two MSDK run dialogs, in their state when a dialog opens.
struct MSDKRunOptions
{
    QString kitPath;   // MSDKPath, with its trailing '/' (or empty)
    QString className; // the class to run
    bool classPath = false;
    RunPath classPathText; // "ClassPath"
    bool appendPath = false;
    RunPath appendedPath; // "Append Path to ClassPath"
    bool insertPath = false;
    RunPath insertedPath; // "Insert Path (at Beginning of ClassPath)"
    bool verify = false;  // "Verify all methods"
    bool arguments = false;
    QString argumentsText; // the class's own arguments, as typed
};

// "jview" with the chosen switches, then the class and its arguments, e.g.
// "/sdk/bin/jview /cp classes /cp:a extra /v Hello one two". No redirection:
// the program's output stays in its console.
QString buildJViewCommand(const MSDKRunOptions &options);
// The same command for the windowed interpreter "wjview".
QString buildWJViewCommand(const MSDKRunOptions &options);

// The number of switch boxes of the JDK run dialog, Check1(0) to Check1(14).
inline constexpr int JDKRunSwitchCount = 15;

// The fields of the JDK run dialog, in their state when it opens.
struct JDKRunOptions
{
    QString kitPath;   // JSDKPath, with its trailing '/' (or empty)
    QString className; // the class to run
    // The ticked boxes by their index.
    std::array<bool, JDKRunSwitchCount> ticked = {};
    // The four size fields Text2(0) to Text2(3), as typed: C stack, Java
    // stack, initial heap, maximum heap. Each starts as one blank.
    std::array<QString, 4> sizes = {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                                    QStringLiteral(" ")};
    RunPath classPath = {QStringLiteral(" "), false}; // Text2(4)
};

// "java" with the ticked switches in index order 0 to 14, then the class,
// e.g. "/jdk/bin/java -version -verbose Hello".
QString buildJDKRunCommand(const JDKRunOptions &options);

} // namespace corvane
