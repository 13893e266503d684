/*
 * Turns the argument list into a TPvCliOptions. The first argument picks the command.
 * CommandOptions and FolderOptions then give the table of options that command accepts, and each
 * option's Apply lambda writes its value into the result. Every refusal throws EPvCliUsage, so the
 * parse either returns a finished result or raises. After the loop, undo turns its single
 * positional argument into a run id, every other command must have files, and set and fill get
 * checks on their options taken together.
 */
#include "cli/CliOptions.h"

#include <charconv>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "cli/CliTexts.h"
#include "naming/pattern/PvNameMatch.h"
#include "platform/PvFormat.h"
#include "platform/PvUtf8.h"

namespace {

// Marked [[noreturn]] so that ChoiceValue, TextChange and CheckFillPattern can end on this call
// without a return statement after it.
[[noreturn]] void UsageError(std::string_view AFormat, std::initializer_list<TPvFormatArg> AArgs) {
  throw EPvCliUsage(PvFormat(AFormat, AArgs));
}

// One option of a command; a flag gets an empty value.
struct TOption {
  std::string_view Name;
  // Decides whether the value comes after '=' or from the next argument; a flag written with '='
  // is refused.
  bool TakesValue;
  // Receives the value already split off the argument, and may itself throw EPvCliUsage when the
  // value is refused.
  std::function<void(TPvCliOptions&, const std::string& AValue)> Apply;
};

// A value that is not valid UTF-8 becomes a usage error naming the option and the raw value,
// rather than letting EPvConvertError escape.
std::u16string TextValue(std::string_view AOption, const std::string& AValue) {
  try {
    return Utf8ToUtf16(AValue);
  } catch (const EPvConvertError&) {
    UsageError(PvCliMsg::InvalidValue, {AOption, AValue});
  }
}

// Matching is exact and case-sensitive: "--case Upper" matches no name and is refused, while
// "--case upper" gives cmUpper.
template <class T>
T ChoiceValue(std::string_view AOption, const std::string& AValue,
              std::initializer_list<std::pair<std::string_view, T>> AChoices) {
  for (const auto& [Name, Value] : AChoices)
    if (Name == AValue) return Value;
  UsageError(PvCliMsg::InvalidValue, {AOption, AValue});
}

// An empty value gives 0, which set treats as removing the year. Otherwise the whole string must
// be decimal digits that fit uint32_t: "1999" gives 1999, "1999x" stops short of the end, and "-5"
// or anything above 4294967295 sets an error; each of these is refused.
uint32_t YearValue(const std::string& AValue) {
  if (AValue.empty()) return 0;
  uint32_t Year = 0;
  const char* End = AValue.data() + AValue.size();
  const auto [Stop, Error] = std::from_chars(AValue.data(), End, Year);
  if (Error != std::errc() || Stop != End) UsageError(PvCliMsg::InvalidValue, {"--year", AValue});
  return Year;
}

// Splits at the first '=', so the value may itself contain '=': "TIT2=a=b" gives frame TIT2 with
// the value "a=b".
TPvCliTextChange TextChange(const std::string& AValue) {
  const size_t Equals = AValue.find('=');
  if (Equals == std::string::npos) UsageError(PvCliMsg::TextNotIdValue, {AValue});
  const std::string Name = AValue.substr(0, Equals);
  // Only a four-character name is looked up; a name of any other length gets fiErrorFrame without
  // a lookup.
  const TPvID3FrameID ID = Name.size() == 4 ? TextToFrameID(Name) : fiErrorFrame;
  // Only these four kinds are accepted, because each takes its value from one text; any other kind
  // is refused by name.
  switch (FrameClassKind(ID)) {
    case fckText:
    case fckNumber:
    case fckTimestamp:
    case fckSimpleList:
      return {ID, TextValue("--text", AValue.substr(Equals + 1))};
    default:
      UsageError(PvCliMsg::TextNotTextFrame, {Name});
  }
}

// The options each command accepts, with what they set. Help and version have no options because
// ParseCliOptions returns before it asks for the table.
std::vector<TOption> CommandOptions(TPvCliCommand ACommand) {
  using O = TPvCliOptions;
  using S = const std::string&;
  switch (ACommand) {
    case TPvCliCommand::ccInfo:
      // --json appears separately under each command that accepts it, so set, which has no entry
      // for it, refuses it as an unknown option.
      return {{"--json", false, [](O& A, S) { A.Json = true; }}};
    case TPvCliCommand::ccSet:
      return {
          {"--text", true, [](O& A, S V) { A.Set.Texts.push_back(TextChange(V)); }},
          {"--artist", true, [](O& A, S V) { A.Set.Artist = TextValue("--artist", V); }},
          {"--title", true, [](O& A, S V) { A.Set.Title = TextValue("--title", V); }},
          {"--album", true, [](O& A, S V) { A.Set.Album = TextValue("--album", V); }},
          {"--year", true, [](O& A, S V) { A.Set.Year = YearValue(V); }},
          {"--version", true,
           [](O& A, S V) {
             // This is set's option for the tag version. "--version" is read as the command only
             // when it is the first argument.
             A.Set.Version = ChoiceValue<TPvID3Version>(
                 "--version", V, {{"2.2", ive2_2}, {"2.3", ive2_3}, {"2.4", ive2_4}});
           }},
          {"--erase", false, [](O& A, S) { A.Set.Erase = true; }},
      };
    case TPvCliCommand::ccRename:
      return {
          {"--pattern", true, [](O& A, S V) { A.Rename.Pattern = TextValue("--pattern", V); }},
          {"--replace-spaces", true,
           [](O& A, S V) {
             // The option both turns space replacement on and sets the replacement text; an empty
             // value still turns it on, with an empty replacement.
             A.Rename.Options.ReplaceSpaces = true;
             A.Rename.Options.SpaceReplacement = TextValue("--replace-spaces", V);
           }},
          {"--case", true,
           [](O& A, S V) {
             A.Rename.Options.CaseMode = ChoiceValue<TPvCaseMode>(
                 "--case", V,
                 {{"keep", TPvCaseMode::cmKeep}, {"words", TPvCaseMode::cmWords},
                  {"upper", TPvCaseMode::cmUpper}, {"lower", TPvCaseMode::cmLower}});
           }},
          {"--translit", true,
           [](O& A, S V) {
             // The names on the command line map onto the pattern modes: "none" gives tmDefault,
             // "latin" tmTranslit and "cyrillic" tmDeTranslit.
             A.Rename.Options.TranslitMode = ChoiceValue<TPvTranslitMode>(
                 "--translit", V,
                 {{"none", TPvTranslitMode::tmDefault}, {"latin", TPvTranslitMode::tmTranslit},
                  {"cyrillic", TPvTranslitMode::tmDeTranslit}});
           }},
          {"--dry-run", false, [](O& A, S) { A.Rename.DryRun = true; }},
          {"--json", false, [](O& A, S) { A.Json = true; }},
          {"--windows-safe", false, [](O& A, S) { A.Rename.WindowsSafe = true; }},
      };
    case TPvCliCommand::ccUndo:
      return {
          {"--list", false, [](O& A, S) { A.Undo.List = true; }},
          {"--dry-run", false, [](O& A, S) { A.Undo.DryRun = true; }},
          {"--json", false, [](O& A, S) { A.Json = true; }},
      };
    case TPvCliCommand::ccFixEncoding:
      return {
          {"--from", true,
           [](O& A, S V) {
             // When CodePageFromName gives nothing, the only value accepted is "auto". It leaves
             // From empty, which stands for each file's detected page.
             A.FixEncoding.From = CodePageFromName(V);
             if (!A.FixEncoding.From && V != "auto") UsageError(PvCliMsg::InvalidValue, {"--from", V});
           }},
          {"--dry-run", false, [](O& A, S) { A.FixEncoding.DryRun = true; }},
          {"--json", false, [](O& A, S) { A.Json = true; }},
      };
    case TPvCliCommand::ccFill:
      return {
          {"--from-name", true, [](O& A, S V) { A.Fill.Pattern = TextValue("--from-name", V); }},
          {"--dry-run", false, [](O& A, S) { A.Fill.DryRun = true; }},
          {"--json", false, [](O& A, S) { A.Json = true; }},
      };
    case TPvCliCommand::ccHelp:
    case TPvCliCommand::ccVersion:
      break;
  }
  return {};
}

// Every command that takes files takes folders in their place (undo takes a run, not files).
std::vector<TOption> FolderOptions() {
  // The same lambda serves both spellings.
  const auto Recursive = [](TPvCliOptions& A, const std::string&) { A.Recursive = true; };
  return {{"-r", false, Recursive}, {"--recursive", false, Recursive}};
}

// Checked both as the command and in place of any option, so "-h" anywhere before "--" asks for
// the usage text.
bool IsHelp(const std::string& AArg) { return AArg == "-h" || AArg == "--help"; }

void CheckSetOptions(const TPvCliSetOptions& ASet) {
  // Only the presence of each value is tested, so "--year 0" counts as a change.
  const bool Changes = !ASet.Texts.empty() || ASet.Artist || ASet.Title || ASet.Album || ASet.Year ||
                       ASet.Version;
  // Erase must stand alone, and set must have something to do: --erase together with --title is
  // refused, and so is set with neither.
  if (ASet.Erase && Changes) throw EPvCliUsage(PvCliMsg::EraseWithChanges);
  if (!ASet.Erase && !Changes) throw EPvCliUsage(PvCliMsg::NothingToSet);
}

// A pattern that cannot fill anything is refused before any file is looked at.
void CheckFillPattern(const TPvCliFillOptions& AFill) {
  // Unlike rename's pattern, fill's has no default, so a missing --from-name is refused here.
  if (!AFill.Pattern) throw EPvCliUsage(PvCliMsg::FillNeedsPattern);
  const TPvNamePattern Pattern(*AFill.Pattern);
  const std::string Variable = Utf16ToUtf8(Pattern.ErrorVariable());
  // Each UsageError throws, so no case falls into the next. npNoField names the whole pattern; the
  // other errors name the variable at fault.
  switch (Pattern.Error()) {
    case TPvNamePatternError::npOk:
      return;
    case TPvNamePatternError::npNoField:
      UsageError(PvCliMsg::FillNoField, {Utf16ToUtf8(*AFill.Pattern)});
    case TPvNamePatternError::npNotFillable:
      UsageError(PvCliMsg::FillNotFillable, {Variable});
    case TPvNamePatternError::npTwice:
      UsageError(PvCliMsg::FillTwice, {Variable});
  }
}

}  // namespace

TPvCliOptions ParseCliOptions(const std::vector<std::string>& AArgs) {
  TPvCliOptions Result;
  if (AArgs.empty()) throw EPvCliUsage(PvCliMsg::NoCommand);
  const std::string& Command = AArgs[0];
  // "help", "-h" or "--help" as the command returns the default result, whose Command is ccHelp.
  if (Command == "help" || IsHelp(Command)) return Result;
  if (Command == "--version") {
    Result.Command = TPvCliCommand::ccVersion;
    return Result;
  }
  if (Command == "info") Result.Command = TPvCliCommand::ccInfo;
  else if (Command == "set") Result.Command = TPvCliCommand::ccSet;
  else if (Command == "rename") Result.Command = TPvCliCommand::ccRename;
  else if (Command == "undo") Result.Command = TPvCliCommand::ccUndo;
  else if (Command == "fix-encoding") Result.Command = TPvCliCommand::ccFixEncoding;
  else if (Command == "fill") Result.Command = TPvCliCommand::ccFill;
  else UsageError(PvCliMsg::UnknownCommand, {Command});

  std::vector<TOption> Options = CommandOptions(Result.Command);
  // Every command except undo also accepts -r and --recursive.
  if (Result.Command != TPvCliCommand::ccUndo)
    for (TOption& Option : FolderOptions()) Options.push_back(std::move(Option));
  bool OptionsEnded = false;
  for (size_t I = 1; I < AArgs.size(); ++I) {
    const std::string& Arg = AArgs[I];
    // Anything after "--", a lone "-", or an argument not starting with '-' is kept as a file.
    if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
      Result.Files.push_back(Arg);
      continue;
    }
    if (Arg == "--") {
      OptionsEnded = true;
      continue;
    }
    // Help anywhere among the options drops what was parsed so far and returns a default result.
    // Options after it are never checked.
    if (IsHelp(Arg)) return TPvCliOptions();
    const size_t Equals = Arg.find('=');
    // Without '=', Equals is npos and Name is the whole argument.
    const std::string Name = Arg.substr(0, Equals);
    const TOption* Option = nullptr;
    for (const TOption& O : Options)
      if (O.Name == Name) Option = &O;
    if (Option == nullptr) UsageError(PvCliMsg::UnknownOption, {Name});
    std::string Value;
    if (Equals != std::string::npos) {
      // "--dry-run=yes" is refused, because a flag takes no value.
      if (!Option->TakesValue) UsageError(PvCliMsg::NoArgumentAllowed, {Name});
      Value = Arg.substr(Equals + 1);
    } else if (Option->TakesValue) {
      // The next argument is taken as the value even if it starts with '-': "--title --json" sets
      // the title to "--json".
      if (++I == AArgs.size()) UsageError(PvCliMsg::MissingArgument, {Name});
      Value = AArgs[I];
    }
    // Options apply in the order given, so a repeated option keeps its last value, except --text,
    // which appends.
    Option->Apply(Result, Value);
  }
  if (Result.Command == TPvCliCommand::ccUndo) {
    // Its one argument is a run of the journal, not a file.
    if (Result.Files.size() > 1) UsageError(PvCliMsg::OneRun, {Result.Files[1]});
    // An empty RunId stands for the newest run not yet undone.
    if (!Result.Files.empty()) Result.Undo.RunId = Result.Files.front();
    Result.Files.clear();
    return Result;
  }
  // Set and fill are checked only after every argument is read, so their options are judged as a
  // whole.
  if (Result.Files.empty()) throw EPvCliUsage(PvCliMsg::NoFiles);
  if (Result.Command == TPvCliCommand::ccSet) CheckSetOptions(Result.Set);
  if (Result.Command == TPvCliCommand::ccFill) CheckFillPattern(Result.Fill);
  return Result;
}
