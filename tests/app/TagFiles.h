#pragma once
// A window test whose files carry real ID3v2 tags, built byte by byte, and a reader that looks
// at what a file holds afterwards through a component of its own.
#include <algorithm>

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "FormFixture.h"
#include "id3/PvId3v2.h"
#include "tests/support/Mp3Fixture.h"

using pvmp3::TTagSpec;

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
  // Triggers AAction and presses AButton of the dialog it opens.
  void TriggerAndPress(const char* AAction, const char* AButton) {
    QTimer::singleShot(0, [&] {
      auto* Dialog = QApplication::activeModalWidget();
      ASSERT_NE(Dialog, nullptr);
      Dialog->findChild<QPushButton*>(QString::fromLatin1(AButton))->click();
    });
    Trigger(AAction);
  }
  // The one box shown is an error that names AFile and gives its reason in Russian.
  void ExpectRussianFailureOf(const QString& AFile) {
    ASSERT_EQ(Services.Boxes.size(), 1u);
    EXPECT_EQ(Services.Boxes[0].Icon, QMessageBox::Critical);
    const QString Lead = AFile + QStringLiteral(": ");
    ASSERT_TRUE(Services.Boxes[0].Text.startsWith(Lead)) << Services.Boxes[0].Text.toStdString();
    const QString Reason = Services.Boxes[0].Text.mid(Lead.size());
    EXPECT_TRUE(std::any_of(Reason.begin(), Reason.end(), [](QChar C) { return C.script() == QChar::Script_Cyrillic; }))
        << Services.Boxes[0].Text.toStdString();
  }
  // The tag ASpec describes (none when it fills no frame), then a few MPEG frames.
  QString Mp3(const QString& ARelative, const TTagSpec& ASpec) {
    const QString Path = Temp.filePath(ARelative);
    QDir().mkpath(QFileInfo(Path).absolutePath());
    pvmp3::WriteFile(QFile::encodeName(Path).toStdString(), pvmp3::Id3TagOf(ASpec) + pvmp3::MpegFrames(3));
    return Path;
  }

  QString Column(int ARow, int AColumn) { return List()->topLevelItem(ARow)->text(AColumn); }
  QStringList TagColumns(int ARow) { return {Column(ARow, 1), Column(ARow, 2), Column(ARow, 3)}; }
  QLineEdit* Edit(const char* AName) { return Child<QLineEdit>(AName); }
  QString Status() { return Child<QLabel>("sLabel1")->text(); }
  std::string ComponentFile() { return Form->TagComponent().FileName(); }
  static std::string Native(const QString& APath) { return QFile::encodeName(APath).toStdString(); }
};
