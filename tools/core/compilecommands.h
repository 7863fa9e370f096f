// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

// The fields both compile dialogs have, in their state when a dialog opens.
struct CompileOptions
{
    QString kitPath;    // the kit's bin directory with its trailing '/'
    QString fileName;   // the File field: the source's name
    QString outputFile; // the output file the tool's standard output goes to
    bool setClassPath = false;
    QString classPath;
    bool outputToDirectory = false;
    QString outputDirectory;
    bool generateDebugging = true;
    bool showMessages = true;
    bool optimizeCode = true;
};

// The fields of the JVC compile dialog (kitPath: MSDKPath).
struct JVCompOptions : CompileOptions
{
    bool disableExtensions = true;
    QString warningLevel = QStringLiteral("2"); // the selected item, "" for none
};

// "jvc" with the chosen switches, the file name and the redirection into the
// output file, e.g. "jvc /g /x- /O /verbose /w2 Hello.java >/app/Temp".
// The program path, class path, directories and names are shell-quoted when
// they need to be.
QString buildJVCompCommand(const JVCompOptions &options);

// The fields of the javac compile dialog (kitPath: JSDKPath).
struct JJVCompOptions : CompileOptions
{
};

// "javac -g -O -verbose Hello.java >/app/Temp" and its variants.
QString buildJJVCompCommand(const JJVCompOptions &options);

} // namespace corvane
