// SPDX-License-Identifier: MIT
#include "tools/compilereport.h"

#include "tools/core/diagnosticmessage.h"
#include "tools/core/toolfiles.h"
#include "tools/toolhost.h"

namespace corvane {

void reportCompile(const QString &source, const RunResult &result)
{
    if (result.outcome != RunOutcome::Finished || !result.tool)
        return;
    ToolHost *host = toolHost();
    if (!host)
        return;
    // A missing output file is a compile that said nothing.
    const QString output = readToolOutput().value_or(QString());
    host->compileEnded(compileReport(source, output, result.workDir, isExistingRegularFile));
}

} // namespace corvane
