#pragma once
// A window test whose files carry real ID3v2 tags, built byte by byte, and a reader that looks
// at what a file holds afterwards through a component of its own.
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "FormFixture.h"
#include "id3/PvId3v2.h"
#include "tests/support/Mp3Fixture.h"

struct TTagSpec {
  std::u16string Leads{};  // the lead artists joined by "/"
  std::u16string Band{};
  std::u16string Title{};
  std::u16string Album{};
  std::string Year{};
  std::string Cover{};  // encoded JPEG bytes for a front cover
};

// The lead artists, band, title and album a file holds.
struct TFileTags {
  std::vector<std::u16string> Leads;
  std::u16string Band, Title, Album;
};

inline TFileTags ReadFileTags(const QString& AFileName) {
  TPvID3v2 Tag(nullptr);
  Tag.SetFileName(QFile::encodeName(AFileName).toStdString());
  Tag.Open();
  return {Tag.Texts().LeadArtist().Items(), Tag.Texts().Band(), Tag.Texts().Title(),
          Tag.Texts().Album()};
}

// A small JPEG of AWidth x AHeight pixels.
inline std::string JpegBytes(int AWidth, int AHeight) {
  QImage Image(AWidth, AHeight, QImage::Format_RGB32);
  Image.fill(Qt::darkCyan);
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, "JPG");
  return Bytes.toStdString();
}

class TagFormTest : public FormTest {
protected:
  // A 2.3 tag with the frames ASpec fills, then a few MPEG frames; no frame at all gives a
  // file without a tag.
  QString Mp3(const QString& ARelative, const TTagSpec& ASpec) {
    using namespace pvmp3;
    TBytes Frames;
    const auto Text = [&](const char* AID, const std::u16string& AText) {
      if (!AText.empty()) Frames += Id3Frame(3, AID, Utf16TextBody(AText));
    };
    Text("TPE1", ASpec.Leads);
    Text("TPE2", ASpec.Band);
    Text("TIT2", ASpec.Title);
    Text("TALB", ASpec.Album);
    if (!ASpec.Year.empty()) Frames += Id3Frame(3, "TYER", TextBody(ASpec.Year));
    if (!ASpec.Cover.empty())
      Frames += Id3Frame(3, "APIC", std::string("\0image/jpeg\0\x03\0", 14) + ASpec.Cover);
    const QString Path = Temp.filePath(ARelative);
    QDir().mkpath(QFileInfo(Path).absolutePath());
    WriteFile(QFile::encodeName(Path).toStdString(),
              (Frames.empty() ? TBytes() : Id3Tag(3, Frames, 0, 64)) + MpegFrames(3));
    return Path;
  }

  QString Column(int ARow, int AColumn) { return List()->topLevelItem(ARow)->text(AColumn); }
  QStringList TagColumns(int ARow) { return {Column(ARow, 1), Column(ARow, 2), Column(ARow, 3)}; }
  QLineEdit* Edit(const char* AName) { return Child<QLineEdit>(AName); }
  QString Status() { return Child<QLabel>("sLabel1")->text(); }
  std::string ComponentFile() { return Form->TagComponent().FileName(); }
  static std::string Native(const QString& APath) { return QFile::encodeName(APath).toStdString(); }
};
