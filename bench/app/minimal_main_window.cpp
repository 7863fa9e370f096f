// SPDX-License-Identifier: MIT
// The yardstick of the start-up benchmark: a Qt 6 program that only shows a
// QMainWindow, reporting like corvane when its event loop first goes idle.
#include "uicommon/startupreport.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    corvane::startupStep(nullptr);
    QApplication app(argc, argv);
    corvane::startupStep("Qt application");
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(506, 412);
    window.show();
    corvane::startupStep("main window shown");
    corvane::reportStartupWhenIdle();
    return QApplication::exec();
}
