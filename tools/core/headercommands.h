// SPDX-License-Identifier: MIT
#pragma once

#include "platform/filestamp.h"

#include <QHash>
#include <QString>

namespace corvane {

// The fields of the msjavah dialog, in their state when it opens.
struct MsjavahOptions
{
    QString kitPath;   // MSDKPath, with its trailing '/' (or empty)
    QString className; // the class, without ".class"
    bool verbose = false;
    bool setClassPath = false;
    QString classPath;
    bool setOutputFile = false;
    QString outputFile; // where the headers or stubs go
    bool noLogo = false;
    QString resultsFile; // the output file the tool's messages go to
};

// "msjavah" with the chosen switches, the class name and the redirection into
// the results file, e.g. "/sdk/bin/msjavah /v Native1 >/app/Temp".
QString buildMsjavahCommand(const MsjavahOptions &options);

// The fields of the javah dialog, in their state when it opens.
struct JavahOptions
{
    QString kitPath;   // JSDKPath, with its trailing '/' (or empty)
    QString className; // the class, without ".class"
    bool verbose = true;
    bool setClassPath = true;
    QString classPath;
    bool setOutputFile = false;
    QString outputFile;
    bool setOutputDirectory = false;
    QString outputDirectory;
    bool stubs = false;
    bool setTempDirectory = false;
    QString tempDirectory;
    QString resultsFile;
};

// "javah -v -classpath /jdk/lib/classes.zip:/work Native1 >/app/Temp" and its
// variants.
QString buildJavahCommand(const JavahOptions &options);

// The fields of the javah dialog when "javac -h" stands in for javah (a
// JDK of version 10 or later has no javah): the same switches and fields,
// the document's source file, and where the class files javac writes on the
// way go.
struct JavacHeaderOptions : JavahOptions
{
    QString scratchDirectory; // where the class files go, out of the user's way
    QString sourceFile;       // the document's file name, "Native1.java"
};

// "javac -verbose -h . -d /run/classes -cp /jdk/lib/classes.zip:/work
// Native1.java >/app/Temp", every name quoted as one argument: "Verbose
// Output" gives -verbose (javac then lists the files it writes), the output
// directory, when its box is ticked, the directory after -h. The output
// file is no switch of javac (see javacHeaderName); stubs it cannot make
// (see javacHeaderRefusal).
QString buildJavacHeaderCommand(const JavacHeaderOptions &options);

// Where "javac -h" writes the header: the output directory when its box is
// ticked and the field counts, else "." (the directory it runs in, where
// javah writes without -d).
QString javacHeaderDirectory(const JavahOptions &options);

// The name the header javac wrote is given afterwards: the output file when
// its box is ticked and the field counts; empty when the header keeps the
// name javac gives it.
QString javacHeaderName(const JavahOptions &options);

// The directory for temporary files when its box is ticked and the field
// counts, else empty.
QString javacTempDirectory(const JavahOptions &options);

// Why "javac -h" cannot do what the options ask, naming the option; empty
// when it can.
QString javacHeaderRefusal(const JavahOptions &options);

// The stamps of the headers in directory, to tell afterwards which a run
// wrote.
using HeaderStamps = QHash<QString, FileStamp>;
HeaderStamps headerStamps(const QString &directory);

// The header "javac -h" wrote for className into headerDirectory: the one
// named after the class, or else one named after the class in a package
// ("pkg_Native1.h"), new or changed since before was taken. Empty when
// there is none.
QString writtenJavacHeader(const QString &headerDirectory, const QString &className,
                           const HeaderStamps &before);

// Gives the header javac wrote the name the user chose: moves written to
// chosen (replacing it), unless they are the same file. False when it could
// not be moved.
bool moveHeaderTo(const QString &written, const QString &chosen);

// What the javah dialog derives from the class name and the document's short
// directory (with its trailing '/'; empty when there is none).
struct JavahDerived
{
    QString directory;  // the short directory without its trailing '/'
    QString classPath;  // the class library and that directory
    QString outputFile; // the class name and ".h"
};
JavahDerived deriveJavahFields(const QString &className, const QString &shortDirectory,
                               const QString &classLibrary);

// The header javah wrote: the output directory and the output file.
QString generatedHeaderPath(const QString &outputDirectory, const QString &outputFile);

// Copies the header over the results file, so that the results window shows
// it, when javah wrote it during the run: before is its stamp from before the
// run. False, leaving the results file as it was, when the header is missing
// or unchanged (a header left by an earlier run would hide this run's
// messages) or cannot be copied.
bool copyHeaderToResults(const QString &headerPath, const FileStamp &before,
                         const QString &resultsFile);

} // namespace corvane
