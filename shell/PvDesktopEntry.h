#pragma once
// The desktop's side of the context-menu entry: a desktop entry in the user's applications
// folder that offers the program in the file managers' "Open with" menu for audio files
// and for any file.
#include <filesystem>
#include <string>
#include <string_view>

inline constexpr const char* PvDesktopEntryFileName = "parvolin-rename.desktop";

// One Exec argument: quoted, with the quoting and string escapes that desktop entries
// require ("\\\\" for a backslash, "\\$" for a dollar, "%%" for a percent sign).
std::string DesktopExecArgument(std::string_view AArgument);

// The whole file; AExeName is the program's full path in UTF-8.
std::string DesktopEntryText(const std::string& AName, const std::string& AExeName);

// Both raise EPvException when the folder or the file refuses; removing a missing entry
// is no error.
void InstallDesktopEntry(const std::filesystem::path& AFolder, const std::string& AName,
                         const std::string& AExeName);
void RemoveDesktopEntry(const std::filesystem::path& AFolder);

// Runs ATool (looked up in PATH) on AFolder without a shell and waits for it. Answers
// false when it could not be started, e.g. because it is not installed; what it does
// after that is not our concern, the entry works without the cache.
bool RefreshDesktopDatabase(const std::string& ATool, const std::filesystem::path& AFolder);
