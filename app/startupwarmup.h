// SPDX-License-Identifier: MIT
#pragma once

#include <thread>

namespace corvane {

// Work the first windows would otherwise do on the thread of the user
// interface, done on a thread of its own while the start-up goes on. Each
// keeps to what the libraries keep for the whole process, so the thread of
// the user interface later finds it done.

// Reads the system's font configuration (every configuration file and font
// cache) while the Qt application connects to the display, which mostly
// waits on the X server.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Returns once the configuration is read. Called before the first window
    // is shown, so Qt finds it ready instead of reading it a second time
    // beside the thread.
    void wait();

private:
    std::thread m_thread;
};

// Loads the image format plugins, which Qt opens one by one the first time
// it reads a picture, while the first window is shown. Made after the
// QApplication (the plugins are found through it) and ended before it.
class ImageFormatWarmUp
{
public:
    ImageFormatWarmUp();
    ~ImageFormatWarmUp();
    ImageFormatWarmUp(const ImageFormatWarmUp &) = delete;
    ImageFormatWarmUp &operator=(const ImageFormatWarmUp &) = delete;

private:
    std::thread m_thread;
};

} // namespace corvane
