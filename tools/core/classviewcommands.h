// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/namefunctions.h"

#include <QString>

#include <optional>

namespace corvane {

// The switches of the class viewer (classvue) dialog, in their state when it
// opens.
struct ClassVueOptions
{
    QString kitPath;             // MSDKPath: the kit's bin directory with its trailing '/'
    QString directory;           // the class file's short directory with its trailing '/'
    QString fileName;            // the class file's name
    bool overviewOnly = false;   // /min
    bool limitedLevels = false;  // /ltd
    bool noConstantPool = false; // /cpno
    bool tables = false;         // /tables
    bool assembly = false;       // /ivmal
    bool reportFile = true;      // /CVue: the box is greyed and never unchecked
    bool quiet = false;          // /q
};

// "classvue /v /CVue /dir/Hello.class" and its variants: the switches in a
// fixed order, then the class file's directory and name as one argument.
QString buildClassVueCommand(const ClassVueOptions &options);

// The report classvue writes for the class file path: the last six
// characters (".class") replaced by ".CVue"; a path of six characters or
// fewer is returned as it is.
QString classVueReportName(const QString &classFile);

// The class file fields the class viewer fills from a chosen path.
struct ClassFileFields
{
    QString fileName;       // Text1: the class file's name
    QString shortDirectory; // Text4, copied to Text5 and Text3
};

// Fills fields from the chosen path, step by step; a failed step keeps its
// field.
void deriveClassFileFields(const QString &chosen, const NameFunctions &names,
                           ClassFileFields &fields);

// The class file the viewer's name field stands for. A name with a '/' is a
// path, absolute or relative to currentDirectory; a bare name lies in
// directory (the one chosen before, with its trailing '/'), or in
// currentDirectory when none was chosen. Empty for an empty name.
QString classFileOf(const QString &fileName, const QString &directory,
                    const QString &currentDirectory);

// The switches of the disassembler (javap) dialog, in their state when it
// opens.
struct JavapOptions
{
    QString className;
    QString outputFile;      // the output file the listing is redirected into
    bool privateToo = false; // -p
    bool byteCodes = false;  // -c
    bool setClassPath = true;
    QString classPath;       // given as one argument, whatever it holds
    bool headerInfo = false; // -h
    bool verbose = true;     // -v
    bool verify = false;     // -verify
    bool version = false;    // -version
};

// "javap -classpath /jdk/lib/classes.zip:/work -v Hello >/app/Temp" and its
// variants. javap is found on the search path, whatever the kit directory.
QString buildJavapCommand(const JavapOptions &options);

// The fields the disassembler fills from the path of the file it works on.
struct DisassemblerFields
{
    QString className; // Text1(0)
    QString shortPath; // Text4(0)
    QString classPath; // Text1(1)
    QString directory; // Text5: the directory the tool runs in, with its '/'
};

// Fills fields from path. The class name is the file's name without its
// extension; a name without an extension keeps the class name as it was.
// A path that does not exist gives no short path and keeps the other three.
// Each failed step keeps its field.
void deriveDisassemblerFields(const QString &path, const NameFunctions &names,
                              DisassemblerFields &fields);

// The directory of path without its trailing '/' (the part a class path
// takes); no value when path does not exist or cannot be split.
std::optional<QString> classPathDirectory(const QString &path, const NameFunctions &names);

} // namespace corvane
