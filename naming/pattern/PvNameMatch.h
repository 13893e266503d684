#pragma once
// Tags from file names: a name pattern such as "%track%. %artist% - %title%" matched against a
// file's name without its extension. Each variable takes the shortest text that lets the rest
// of the pattern match, never blank text, trimmed of the spaces around it; the numbers (track,
// disc, year) take digits only and never stop inside a run of digits. "%skip%" takes any text,
// none included, and keeps nothing. Literal text matches exactly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fields a fill writes, in the order the command line and the window show them.
enum class TPvFillField : uint8_t { ffArtist, ffTitle, ffAlbum, ffYear, ffTrack, ffDisc, ffAlbumArtist, ffGenre };

struct TPvFillFieldInfo {
  TPvFillField Field;
  std::u16string_view Name;  // the variable without its percent signs, and the JSON key
  size_t MaxDigits;          // 0: any text; else a number of at most that many digits
};

inline constexpr TPvFillFieldInfo CPvFillFields[] = {
    {TPvFillField::ffArtist, u"artist", 0},          {TPvFillField::ffTitle, u"title", 0},
    {TPvFillField::ffAlbum, u"album", 0},            {TPvFillField::ffYear, u"year", 4},
    {TPvFillField::ffTrack, u"track", 9},            {TPvFillField::ffDisc, u"disc", 9},
    {TPvFillField::ffAlbumArtist, u"albumartist", 0}, {TPvFillField::ffGenre, u"genre", 0},
};
inline constexpr size_t CPvFillFieldCount = std::size(CPvFillFields);
static_assert([] {
  for (size_t I = 0; I < CPvFillFieldCount; ++I)
    if (static_cast<size_t>(CPvFillFields[I].Field) != I) return false;
  return true;
}(), "the table is indexed by the field");

// The text a name gave each field of the pattern; fields the pattern lacks have none.
using TPvNameFields = std::array<std::optional<std::u16string>, CPvFillFieldCount>;

inline const std::optional<std::u16string>& FieldOf(const TPvNameFields& AFields, TPvFillField AField) {
  return AFields[static_cast<size_t>(AField)];
}

enum class TPvNamePatternError : uint8_t {
  npOk,
  npNoField,      // nothing would be filled
  npNotFillable,  // %index% or %filename%: values of the run, not of the tag
  npTwice,        // one field twice: a name could give it two values
};

// A name pattern taken apart. A "%" that does not open a known variable is literal text.
class TPvNamePattern {
public:
  explicit TPvNamePattern(std::u16string_view APattern);

  TPvNamePatternError Error() const { return FError; }
  // The variable of the error ("%index%"); empty for npNoField.
  const std::u16string& ErrorVariable() const { return FErrorVariable; }
  // Whether the pattern fills AField.
  bool Fills(TPvFillField AField) const;
  // The fields a name gives; nothing when it does not match or the pattern has an error.
  std::optional<TPvNameFields> Match(std::u16string_view AName) const;

private:
  struct TPart {
    std::u16string Literal;               // a literal part when not empty
    std::optional<TPvFillField> Field;    // a variable; neither: %skip%
  };
  bool MatchFrom(size_t APart, size_t AAt, std::u16string_view AName, TPvNameFields& AFields,
                 std::vector<uint8_t>& AFailed) const;

  std::vector<TPart> FParts;
  TPvNamePatternError FError = TPvNamePatternError::npOk;
  std::u16string FErrorVariable;
};

// The file's name without its folder and extension, which a fill matches.
std::u16string NameForFill(std::u16string_view APath);
