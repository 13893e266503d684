#pragma once
// What the window's "add/remove the context-menu entry" commands do: the registry verb and
// the desktop entry together, answered as the message box to show.
#include <filesystem>
#include <string>

struct TPvShellPaths {
  // Each empty member stands for the user's own folder:
  // $XDG_CONFIG_HOME (or ~/.config)/parvolin/registry and
  // $XDG_DATA_HOME (or ~/.local/share)/applications.
  std::filesystem::path RegistryHive;
  std::filesystem::path ApplicationsFolder;
  // Refreshes the desktop's MIME cache when it is installed; looked up in PATH.
  std::string DesktopDatabaseTool = "update-desktop-database";
};

struct TPvShellOutcome {
  bool Succeeded = false;  // information icon when true, error icon otherwise
  std::u16string Caption;
  std::u16string Text;
};

// N1Click: AExeName is the running program's full path.
TPvShellOutcome AddContextMenuEntry(const std::u16string& AExeName, const TPvShellPaths& APaths = {});
// N2Click.
TPvShellOutcome RemoveContextMenuEntry(const TPvShellPaths& APaths = {});

// The folders that empty members of APaths stand for; raises EPvException when there is
// no home folder to put them in.
TPvShellPaths PvResolveShellPaths(const TPvShellPaths& APaths);
