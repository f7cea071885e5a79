#include "DiagnosticsLogText.h"

QString diagnosticsLogViewText(const QString& diagnosticsText) {
    if (diagnosticsText.isEmpty())
        return QStringLiteral("暂时没有诊断日志。");
    return diagnosticsText;
}
