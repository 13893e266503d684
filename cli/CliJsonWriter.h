#pragma once
// JSON written straight into a string, byte for byte as nlohmann-json's compact dump writes it
// (with the replacing error handler): keys in the order given, "\n"-style escapes for the usual
// control characters and "\u00XX" for the others, other UTF-8 passed through, and each malformed
// UTF-8 sequence replaced by U+FFFD. Building a JSON tree per file cost more than reading the tag.
#include <cstdint>
#include <string>
#include <string_view>

// Values, appended to AOut.
void AppendJsonString(std::string& AOut, std::string_view AUtf8);
// UTF-16 text as Utf16ToUtf8 converts it, escaped on the way.
void AppendJsonText(std::string& AOut, std::u16string_view AText);
// 8-bit bytes as AnsiToUnicode reads them.
void AppendJsonAnsi(std::string& AOut, std::string_view ABytes);
void AppendJsonNumber(std::string& AOut, int64_t AValue);

// Objects and arrays with their commas: a comma goes before every key or value but the first
// of its object or array.
class TPvCliJsonWriter {
public:
  explicit TPvCliJsonWriter(std::string& AOut) : FOut(AOut) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // AKey is one of the program's own names, which need no escape.
  void Key(std::string_view AKey);

  void String(std::string_view AUtf8) {
    Value();
    AppendJsonString(FOut, AUtf8);
  }
  void Text(std::u16string_view AText) {
    Value();
    AppendJsonText(FOut, AText);
  }
  void Ansi(std::string_view ABytes) {
    Value();
    AppendJsonAnsi(FOut, ABytes);
  }
  void Number(int64_t AValue) {
    Value();
    AppendJsonNumber(FOut, AValue);
  }
  // A number between 0 and 1, to three places.
  void Fraction(double AValue);
  void Bool(bool AValue) {
    Value();
    FOut += AValue ? "true" : "false";
  }
  void Null() {
    Value();
    FOut += "null";
  }

private:
  void Value() {
    if (FNeedComma) FOut += ',';
    FNeedComma = true;
  }
  void Open(char ABracket) {
    Value();
    FOut += ABracket;
    FNeedComma = false;
  }
  void Close(char ABracket) {
    FOut += ABracket;
    FNeedComma = true;
  }

  std::string& FOut;
  bool FNeedComma = false;
};
