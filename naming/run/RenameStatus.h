#pragma once
// What becomes of one file of a rename run, by the names the command line's JSON gives.
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class TPvRenameStatus : uint8_t {
  rsPlanned,      // will move (nothing moved yet)
  rsRenamed,      // moved
  rsUnchanged,    // the target is the file's own path
  rsCollision,    // an earlier row takes the same target (With)
  rsExists,       // the target is taken by something that stays
  rsEmptyName,    // nothing before the extension
  rsNoTagValues,  // every tag variable of the pattern is empty for this file
  rsInvalidName,  // a folder part of the target is not a usable name
  rsMissing,      // no file at the row's path
  rsTagError,     // the tag could not be read
  rsFailed,       // the move failed
};
inline constexpr size_t CPvRenameStatusCount = 11;

// The contract's names ("planned", "no-tag-values", ...).
std::string_view RenameStatusName(TPvRenameStatus AStatus);
// Counts as a failure of the run (exit status 1): every status but planned, renamed, unchanged.
bool RenameStatusFails(TPvRenameStatus AStatus);
