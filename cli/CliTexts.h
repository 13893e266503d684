#pragma once
// Every text the command line prints of its own: usage and the usage errors. Engine and rename
// messages are printed as their modules give them.
#include <string_view>

inline constexpr std::string_view SCliProgram = "parvolin-cli";

inline constexpr std::string_view SCliUsage =
    "usage: parvolin-cli info [--json] FILE...\n"
    "       parvolin-cli set [--text ID=VALUE]... [--artist A] [--title T] [--album A]\n"
    "                        [--year Y] [--version 2.2|2.3|2.4] FILE...\n"
    "       parvolin-cli set --erase FILE...\n"
    "       parvolin-cli rename [--pattern P] [--replace-spaces R] [--case keep|words|upper|lower]\n"
    "                           [--translit none|latin|cyrillic] [--dry-run] [--json]\n"
    "                           [--windows-safe] FILE...\n";

namespace PvCliMsg {
inline constexpr const char* NoCommand = "no command given";
inline constexpr const char* UnknownCommand = "unknown command '%s'";
inline constexpr const char* UnknownOption = "unknown option '%s'";
inline constexpr const char* MissingArgument = "option '%s' needs an argument";
inline constexpr const char* NoArgumentAllowed = "option '%s' takes no argument";
inline constexpr const char* InvalidValue = "invalid value '%1:s' for option '%0:s'";
inline constexpr const char* NoFiles = "no file given";
inline constexpr const char* TextNotIdValue = "--text needs ID=VALUE, got '%s'";
inline constexpr const char* TextNotTextFrame = "'%s' is not the identifier of a text or list frame";
inline constexpr const char* EraseWithChanges = "--erase removes the tag and takes no other change";
inline constexpr const char* NothingToSet = "set needs at least one change";
// A file error of `set`: the tag's version has no such frame, so the commit would drop it.
inline constexpr const char* FrameNotInVersion = "a %0:s tag cannot hold the frame %1:s; use --version";
}  // namespace PvCliMsg
