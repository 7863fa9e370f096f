// SPDX-License-Identifier: MIT
#include "tools/serverpaths.h"

#include "platform/quorlitclient/quorlitclient.h"

namespace corvane {

namespace {
std::optional<QString> valueOf(const ServerResult &result)
{
    if (!result.ok())
        return std::nullopt;
    return result.value;
}
} // namespace

std::optional<QString> serverFileName(const QString &path)
{
    return valueOf(QuorlitClient::instance().FindFileName(path));
}

std::optional<QString> serverFilePath(const QString &path)
{
    return valueOf(QuorlitClient::instance().FindFilePath(path));
}

std::optional<QString> serverPathBrowser(const QString &start, const QString &caption)
{
    return valueOf(QuorlitClient::instance().PathBrowser(start, caption));
}

} // namespace corvane
