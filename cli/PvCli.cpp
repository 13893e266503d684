/*
 * Parses the arguments, expands folders into their files, and hands the options to the one runner
 * the command selects, which reports through the shared output. A parse error ends at status 2
 * before anything else happens. An error escaping a runner is printed after the program name and
 * marks the run failed.
 */
#include "cli/PvCli.h"

#include <exception>
#include <string>
#include <vector>

#include "cli/CliFill.h"
#include "cli/CliFixEncoding.h"
#include "cli/CliInfo.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliRename.h"
#include "cli/CliSet.h"
#include "cli/CliUndo.h"
#include "cli/CliTexts.h"
#include "platform/PvFileSystem.h"

int PvCliMain(int argc, char** argv, std::ostream& AOut, std::ostream& AErr) {
  TPvCliOutput Output{AOut, AErr};
  TPvCliOptions Options;
  try {
    // argv[0] is the program name and is skipped. With argc 0 the vector is empty.
    Options = ParseCliOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const EPvCliUsage& E) {
    Output.UsageError(E.what());
    return 2;
  }
  // This runs before the switch, so folders are expanded even for help and version.
  Options.Files = PvExpandFolders(Options.Files, Options.Recursive);
  try {
    switch (Options.Command) {
      case TPvCliCommand::ccHelp:
        AOut << SCliUsage;
        return 0;
      case TPvCliCommand::ccVersion:
        AOut << SCliProgram << ' ' << PV_VERSION << '\n';
        return 0;
      case TPvCliCommand::ccInfo:
        RunInfo(Options, Output);
        break;
      case TPvCliCommand::ccSet:
        RunSet(Options, Output);
        break;
      case TPvCliCommand::ccRename:
        RunRename(Options, Output);
        break;
      case TPvCliCommand::ccUndo:
        RunUndo(Options, Output);
        break;
      case TPvCliCommand::ccFixEncoding:
        RunFixEncoding(Options, Output);
        break;
      case TPvCliCommand::ccFill:
        RunFill(Options, Output);
        break;
    }
  } catch (const std::exception& E) {
    // Per-file errors are caught where each file is done; this is what no file owns.
    AErr << SCliProgram << ": " << E.what() << '\n';
    Output.Failed = true;
  }
  // Flushed so everything written reaches the caller's stream before the status is returned.
  AOut.flush();
  return Output.Failed ? 1 : 0;
}
