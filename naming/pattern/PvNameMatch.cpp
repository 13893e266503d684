/*
 * Parses a name pattern into literal and variable parts and keeps the first error found. It then
 * matches names against these parts by recursive backtracking. Match refuses any pattern with an
 * error. MatchFrom tries each part at a position, shortest candidate first, and marks each (part,
 * position) pair that cannot succeed in a flat table, so no pair is tried twice. Field values are
 * written only along the successful path, as the recursion returns.
 */
#include "naming/pattern/PvNameMatch.h"

#include <algorithm>

namespace {

constexpr std::u16string_view CSkip = u"skip";
// Variables of the rename pattern that a name cannot give back.
constexpr std::u16string_view CNotFillable[] = {u"index", u"filename"};

bool IsSpace(char16_t C) { return C == u' ' || C == u'\t' || C == u'\u00A0'; }
bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

std::u16string_view Trimmed(std::u16string_view AText) {
  while (!AText.empty() && IsSpace(AText.front())) AText.remove_prefix(1);
  while (!AText.empty() && IsSpace(AText.back())) AText.remove_suffix(1);
  return AText;
}

std::optional<TPvFillField> FieldNamed(std::u16string_view AName) {
  for (const TPvFillFieldInfo& Info : CPvFillFields)
    if (Info.Name == AName) return Info.Field;
  return std::nullopt;
}

}  // namespace

TPvNamePattern::TPvNamePattern(std::u16string_view APattern) {
  bool Seen[CPvFillFieldCount] = {};
  const auto AddLiteral = [this](std::u16string_view AText) {
    // Consecutive literal characters share one part; a variable part has an empty literal, so the
    // text after it opens a new part.
    if (FParts.empty() || FParts.back().Literal.empty()) FParts.push_back({});
    FParts.back().Literal += AText;
  };
  size_t At = 0;
  while (At < APattern.size()) {
    // When no closing "%" follows, the name stays empty and matches no field, so the "%" falls
    // through as one literal character.
    const size_t Close = APattern[At] == u'%' ? APattern.find(u'%', At + 1) : std::u16string_view::npos;
    const std::u16string_view Name =
        Close == std::u16string_view::npos ? std::u16string_view() : APattern.substr(At + 1, Close - At - 1);
    const std::optional<TPvFillField> Field = FieldNamed(Name);
    const bool Skip = Name == CSkip;
    if (!Field && !Skip) {
      if (std::find(std::begin(CNotFillable), std::end(CNotFillable), Name) != std::end(CNotFillable) &&
          FError == TPvNamePatternError::npOk) {
        FError = TPvNamePatternError::npNotFillable;
        FErrorVariable = u'%' + std::u16string(Name) + u'%';
      }
      AddLiteral(APattern.substr(At, 1));
      ++At;
      continue;
    }
    if (Field) {
      bool& Before = Seen[static_cast<size_t>(*Field)];
      if (Before && FError == TPvNamePatternError::npOk) {
        FError = TPvNamePatternError::npTwice;
        FErrorVariable = u'%' + std::u16string(Name) + u'%';
      }
      Before = true;
    }
    FParts.push_back({{}, Field});
    At = Close + 1;
  }
  // A pattern whose only variables are %skip% fills nothing.
  if (FError == TPvNamePatternError::npOk && std::none_of(std::begin(Seen), std::end(Seen), [](bool B) { return B; }))
    FError = TPvNamePatternError::npNoField;
}

bool TPvNamePattern::Fills(TPvFillField AField) const {
  return std::any_of(FParts.begin(), FParts.end(), [&](const TPart& APart) { return APart.Field == AField; });
}

std::optional<TPvNameFields> TPvNamePattern::Match(std::u16string_view AName) const {
  if (FError != TPvNamePatternError::npOk) return std::nullopt;
  TPvNameFields Fields;
  // A part that failed at a place fails there whatever came before: no field is taken twice.
  std::vector<uint8_t> Failed(FParts.size() * (AName.size() + 1));
  if (!MatchFrom(0, 0, AName, Fields, Failed)) return std::nullopt;
  return Fields;
}

bool TPvNamePattern::MatchFrom(size_t APart, size_t AAt, std::u16string_view AName, TPvNameFields& AFields,
                               std::vector<uint8_t>& AFailed) const {
  if (APart == FParts.size()) return AAt == AName.size();
  uint8_t& Failed = AFailed[APart * (AName.size() + 1) + AAt];
  if (Failed) return false;
  const TPart& Part = FParts[APart];
  if (!Part.Literal.empty()) {
    if (AName.substr(AAt).starts_with(Part.Literal) && MatchFrom(APart + 1, AAt + Part.Literal.size(), AName, AFields, AFailed))
      return true;
    Failed = 1;
    return false;
  }
  const size_t MaxDigits = Part.Field ? CPvFillFields[static_cast<size_t>(*Part.Field)].MaxDigits : 0;
  // Shortest first; %skip% may take nothing.
  for (size_t End = Part.Field ? AAt + 1 : AAt; End <= AName.size(); ++End) {
    if (!Part.Field) {
      if (MatchFrom(APart + 1, End, AName, AFields, AFailed)) return true;
      continue;
    }
    const std::u16string_view Value = Trimmed(AName.substr(AAt, End - AAt));
    if (Value.empty()) continue;
    // For "07. A - T" with %track%, the candidate "0" passes the digit checks, but the next
    // character "7" is a digit, so "07" is tried next.
    if (MaxDigits > 0) {
      // Any longer candidate still holds the offending text, so the loop breaks instead of going
      // on; trailing spaces are trimmed and never cause the break.
      if (!std::all_of(Value.begin(), Value.end(), IsDigit)) break;
      // A year written "12345" cannot stop early, since every cut falls between digits, so it ends
      // here at five digits.
      if (Value.size() > MaxDigits) break;
      // A number ends where its digits end.
      if (End < AName.size() && IsDigit(AName[End]) && IsDigit(AName[End - 1])) continue;
    }
    if (MatchFrom(APart + 1, End, AName, AFields, AFailed)) {
      // The field is set only after the rest of the name has matched, so abandoned candidates
      // never write a field.
      AFields[static_cast<size_t>(*Part.Field)] = std::u16string(Value);
      return true;
    }
  }
  Failed = 1;
  return false;
}

std::u16string NameForFill(std::u16string_view APath) {
  const size_t Slash = APath.rfind(u'/');
  std::u16string_view Name = Slash == std::u16string_view::npos ? APath : APath.substr(Slash + 1);
  const size_t Dot = Name.rfind(u'.');
  // A dot at 0 is kept, so ".hidden" stays whole, while "/music/a.b.mp3" gives "a.b".
  if (Dot != std::u16string_view::npos && Dot > 0) Name = Name.substr(0, Dot);
  return std::u16string(Name);
}
