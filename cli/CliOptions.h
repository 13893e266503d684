#pragma once
// The command line taken apart: the command, its options and its files. Anything the contract
// does not allow raises EPvCliUsage, which the caller answers with exit status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "id3/PvId3Enums.h"
#include "id3/PvId3FrameIds.h"
#include "naming/pattern/PvPattern.h"
#include "platform/PvCodePage.h"
#include "platform/PvException.h"

class EPvCliUsage : public EPvException {
public:
  using EPvException::EPvException;
};

enum class TPvCliCommand { ccHelp, ccVersion, ccInfo, ccSet, ccRename, ccUndo, ccFixEncoding, ccFill };

// One --text ID=VALUE: a text, number, timestamp or list frame.
struct TPvCliTextChange {
  TPvID3FrameID FrameID = fiErrorFrame;
  std::u16string Value;
};

struct TPvCliSetOptions {
  std::vector<TPvCliTextChange> Texts;  // in the order given
  std::optional<std::u16string> Artist;
  std::optional<std::u16string> Title;
  std::optional<std::u16string> Album;
  std::optional<uint32_t> Year;  // 0 removes the year
  std::optional<TPvID3Version> Version;
  bool Erase = false;
};

struct TPvCliRenameOptions {
  std::u16string Pattern = u"%artist% - %title%";
  TPvPatternOptions Options;
  bool DryRun = false;
  bool WindowsSafe = false;
};

struct TPvCliUndoOptions {
  bool List = false;
  bool DryRun = false;
  std::string RunId;  // empty: the newest run not yet undone
};

struct TPvCliFixEncodingOptions {
  std::optional<TPvAnsiCodePage> From;  // nothing: each file's detected page
  bool DryRun = false;
};

struct TPvCliFillOptions {
  std::optional<std::u16string> Pattern;  // --from-name, which fill needs
  bool DryRun = false;
};

struct TPvCliOptions {
  TPvCliCommand Command = TPvCliCommand::ccHelp;
  std::vector<std::string> Files;  // as given
  bool Recursive = false;          // a folder in Files stands for its subfolders' files too
  bool Json = false;
  TPvCliSetOptions Set;
  TPvCliRenameOptions Rename;
  TPvCliUndoOptions Undo;
  TPvCliFixEncodingOptions FixEncoding;
  TPvCliFillOptions Fill;
};

// AArgs are the arguments after the program name. "--opt VALUE" and "--opt=VALUE" both work;
// "--" ends the options; "-h"/"--help" in place of an option asks for the usage text,
// "--version" in place of the command for the program's version. Folders in Files are left
// as given.
TPvCliOptions ParseCliOptions(const std::vector<std::string>& AArgs);
