#pragma once
// The window's one error path: whatever a command lets out is shown, and the program goes on.
#include <QString>
#include <functional>

using TPvErrorReport = std::function<void(const QString& AMessage)>;

// Runs ACommand; an exception escaping it is passed to AReport with its message.
void PvGuard(const std::function<void()>& ACommand, const TPvErrorReport& AReport);
