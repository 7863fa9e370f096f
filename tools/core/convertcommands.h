// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/namefunctions.h"

#include <QString>

#include <optional>

namespace corvane {

// The fields of the type library converter, in their state when it opens:
// every text field holds one blank. A field's name keeps the blanks around
// it: on the command line they only separate words, while the name itself
// is quoted as one argument when it needs to be.
struct ClassConvertOptions
{
    QString kitPath;                           // MSDKPath, with its trailing '/'
    QString typeLibrary = QStringLiteral(" "); // the type library's path
    bool rootDirectory = false;                // "Specify Root Directory"
    QString root = QStringLiteral(" ");
    bool unassemble = false; // "Unassemble class files"
    QString classFile = QStringLiteral(" ");
    bool packageName = false; // "Specify Package name"
    QString package = QStringLiteral(" ");
    bool signatureFile = false;    // "Gen .class and Signature text file"
    bool basenameAsPackage = true; // "Include basename as package"
    bool marshalCom = true;        // "Automatically marshal COM parameters"
    QString outputFile;            // where the tool's standard output goes
};

// "javatlb" with its switches in their fixed order, the type library and the
// redirection into the output file, e.g.
// "/sdk/bin/javatlb /p:b /X:m /work/Ctl.ocx >/app/Temp".
QString buildClassConvertCommand(const ClassConvertOptions &options);

// The type library's path as the command line names it: the field without
// the blanks around it.
QString typeLibraryPath(const QString &field);

// The fields of the executable maker.
struct MakeExeOptions
{
    QString kitPath;    // MSDKPath, with its trailing '/'
    QString mainClass;  // the main class
    QString outputFile; // the executable to write
    bool allClassFiles = false;
    QString classFiles;           // the class files to pack
    bool classFilesTyped = false; // the user typed them: they go in as typed
};

// "jexegen /OUT:Hello.exe /MAIN:Hello  Hello.class", or "... /MAIN:Hello
// *.class" (two blanks before it) for all class files of the directory; the
// command is meant for sh, which expands "*.class" there.
QString buildMakeExeCommand(const MakeExeOptions &options);

// What the executable maker shows for a document when it opens.
struct MakeExeFields
{
    QString mainClass;  // the document's base name: Hello
    QString outputFile; // Hello.exe
    QString classFiles; // Hello.class
};

// The fields for the document titled documentTitle (its full path), or
// nothing when its name cannot be split into a base name and an extension
// (an untitled document, a name without a dot).
std::optional<MakeExeFields> deriveMakeExeFields(const QString &documentTitle,
                                                 const NameFunctions &names);

} // namespace corvane
