#pragma once

#include <QString>

// What the log view shows: the diagnostics text, or "暂时没有诊断日志。" while it is empty.
// Copying always takes the diagnostics text itself, never this placeholder.
QString diagnosticsLogViewText(const QString& diagnosticsText);
