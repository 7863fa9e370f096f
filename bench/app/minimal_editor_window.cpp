// SPDX-License-Identifier: MIT
// The second yardstick of the start-up benchmark: what any Qt 6 editor shows
// at start, without Corvane's own work — a QMainWindow with a menu bar, a
// tool bar, a status bar and a text box holding a line of fixed-pitch text.
// It tells what drawing text and those controls costs in Qt itself (the font
// system, the first glyphs), which the bare window never pays.
#include "uicommon/startupreport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char *argv[])
{
    corvane::startupStep(nullptr);
    QApplication app(argc, argv);
    corvane::startupStep("Qt application");
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal editor"));
    for (const char *menu : {"&File", "&Edit", "&View", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("&Open"));
    QToolBar *tools = window.addToolBar(QStringLiteral("Tools"));
    tools->addAction(QStringLiteral("New"));
    tools->addAction(QStringLiteral("Open"));
    auto *text = new QPlainTextEdit;
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(QStringLiteral("class Hello {}"));
    window.setCentralWidget(text);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(506, 412);
    window.show();
    corvane::startupStep("main window shown");
    corvane::reportStartupWhenIdle();
    return QApplication::exec();
}
