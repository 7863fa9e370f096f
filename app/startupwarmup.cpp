// SPDX-License-Identifier: MIT
#include "app/startupwarmup.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace corvane {

namespace {

// A picture of one grey pixel: read without a format named, it makes Qt ask
// every image format plugin whether it knows the data, loading each.
const unsigned char OnePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00,
    0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x48, 0xaf, 0xa4, 0x71, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

} // namespace

WarmUp::WarmUp(const std::function<void()> &work)
{
    try {
        m_thread = std::thread(work);
    } catch (const std::system_error &) {
    }
}

void WarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void readFontConfiguration()
{
    FcInit();
}

void loadImageFormats()
{
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char *>(OnePixelPng), sizeof OnePixelPng);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader(&buffer).read();
}

} // namespace corvane
