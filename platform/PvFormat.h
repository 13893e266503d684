#pragma once
// Message formatting in the "%s", "%d", "%0:s", "%.4d" style: %[index:][-][width][.precision]
// followed by d (signed), u (unsigned), x/X (hexadecimal), f (fixed), s (text) or %.
// An index sets the argument taken; later specifiers go on from the one after it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/PvException.h"

class TPvFormatArg {
public:
  using TValue = std::variant<int64_t, uint64_t, double, std::string>;

  TPvFormatArg(int AValue) : FValue(int64_t{AValue}) {}
  TPvFormatArg(long AValue) : FValue(int64_t{AValue}) {}
  TPvFormatArg(long long AValue) : FValue(int64_t{AValue}) {}
  TPvFormatArg(unsigned AValue) : FValue(uint64_t{AValue}) {}
  TPvFormatArg(unsigned long AValue) : FValue(uint64_t{AValue}) {}
  TPvFormatArg(unsigned long long AValue) : FValue(uint64_t{AValue}) {}
  TPvFormatArg(double AValue) : FValue(AValue) {}
  TPvFormatArg(const char* AValue) : FValue(std::string(AValue)) {}
  TPvFormatArg(std::string_view AValue) : FValue(std::string(AValue)) {}
  TPvFormatArg(const std::string& AValue) : FValue(AValue) {}
  // Texts are taken as UTF-8.
  TPvFormatArg(std::u16string_view AValue);
  TPvFormatArg(const std::u16string& AValue) : TPvFormatArg(std::u16string_view(AValue)) {}
  TPvFormatArg(const char16_t* AValue) : TPvFormatArg(std::u16string_view(AValue)) {}

  const TValue& Value() const { return FValue; }

private:
  TValue FValue;
};

// A bad specifier or an argument of the wrong kind raises EPvException
// "Format '%s' invalid or incompatible with argument".
std::string PvFormat(std::string_view AFormat, std::initializer_list<TPvFormatArg> AArgs);
std::u16string PvFormat(std::u16string_view AFormat, std::initializer_list<TPvFormatArg> AArgs);
