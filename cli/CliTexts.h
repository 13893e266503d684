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
    "                           [--windows-safe] FILE...\n"
    "       parvolin-cli fix-encoding [--from auto|cp1251|koi8-r|cp866|latin1|utf-8] [--dry-run]\n"
    "                                 [--json] FILE...\n"
    "       parvolin-cli fill --from-name PATTERN [--dry-run] [--json] FILE...\n"
    "       parvolin-cli undo [--list] [--dry-run] [--json] [RUN]\n"
    "       parvolin-cli --help | --version\n"
    "\n"
    "A FOLDER in place of a FILE stands for its audio files, and with -r or --recursive\n"
    "for those of its subfolders too.\n";
static_assert(SCliUsage.ends_with('\n'), "what follows the usage starts on a line of its own");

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
inline constexpr const char* OneRun = "undo takes one run, got also '%s'";
inline constexpr const char* FillNeedsPattern = "fill needs --from-name PATTERN";
inline constexpr const char* FillNoField = "the pattern '%s' holds no variable to fill";
inline constexpr const char* FillNotFillable = "'%s' cannot be filled from a name";
inline constexpr const char* FillTwice = "'%s' stands twice in the pattern";
// A file of `fill` whose name the pattern does not match (exit status 1).
inline constexpr const char* FillNoMatch = "the name does not match the pattern";
// What undo says of the journal (standard output, exit status 0 unless noted).
inline constexpr const char* NothingToUndo = "nothing to undo: every run in the journal is undone";
inline constexpr const char* JournalEmpty = "nothing to undo: the journal holds no run";
inline constexpr const char* AlreadyUndone = "run %s is already undone";
inline constexpr const char* NoSuchRun = "no run %s in the journal";  // exit status 1
// A file error of `set`: the tag's version has no such frame, so the commit would drop it.
inline constexpr const char* FrameNotInVersion = "a %0:s tag cannot hold the frame %1:s; use --version";
}  // namespace PvCliMsg
