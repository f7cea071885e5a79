#pragma once

#include "AssistantVocabulary.h"

#include <QString>

class AdbCommandError;

// The text a failure is judged on and shown with: the attached run's combined output (even
// when it is empty), else the error's message. Not yet redacted.
QString failureSourceText(const AdbCommandError& error);

// Picks code, title and message by the ordered table: time-out, start-up, lost transport,
// refused grant, anything else. `detail` is the already redacted source text.
AssistantFailure describeFailure(const AdbCommandError& error, bool startup, bool duringGrant,
                                 const QString& detail);

// A grant that the phone did not confirm when it was read back.
AssistantFailure verificationFailure();
