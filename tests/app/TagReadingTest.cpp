#include "TagFiles.h"
#include "app/PvQtGraphics.h"

namespace {

TEST_F(TagFormTest, AddingFillsTheTagColumnsFromTheFilesTag) {
  const struct {
    TTagSpec Tag;
    QStringList Columns;
  } Cases[] = {
      {{u"Кино", u"", u"Группа крови", u"Звезда по имени Солнце"},
       {"Кино", "Группа крови", "Звезда по имени Солнце"}},
      // Without a lead artist the band, as the editor shows it and %artist% names the file.
      {{u"", u"Ария", u"Герой асфальта", u""}, {"Ария", "Герой асфальта", ""}},
      {{u"A/B/C", u"Band", u"T", u"Al"}, {"A/B", "T", "Al"}},
      {{u"A/B", u"", u"", u""}, {"A/B", "", ""}},
      {{}, {"", "", ""}},  // no tag at all
  };
  for (size_t I = 0; I < std::size(Cases); ++I) {
    const QString File = Mp3(QString("%1.mp3").arg(I), Cases[I].Tag);
    Form->AddFile(File);
    EXPECT_EQ(TagColumns(static_cast<int>(I)), Cases[I].Columns) << I;
    // The component stays on the file added last.
    EXPECT_TRUE(Form->TagComponent().Active());
    EXPECT_EQ(ComponentFile(), Native(File));
  }
  EXPECT_TRUE(Services.Boxes.empty());
}

TEST_F(TagFormTest, WithTheOptionOffNoTagIsRead) {
  const QString First = Mp3("first.mp3", {u"A", u"", u"T", u"Al"});
  Form->AddFile(First);
  Child<QCheckBox>("sCheckBox1")->setChecked(false);
  Form->AddFile(Mp3("second.mp3", {u"B", u"", u"U", u"Bl"}));
  EXPECT_EQ(TagColumns(1), QStringList({"", "", ""}));
  EXPECT_EQ(ComponentFile(), Native(First));
}

TEST_F(TagFormTest, OpenFolderShowsTheFileWhoseTagWasReadLast) {
  const QString First = Mp3("a/first.mp3", {u"A"}), Second = Mp3("b/second.mp3", {u"B"});
  Trigger("N6");  // no tag read yet: no file
  Form->AddFile(First);
  Form->AddFile(Second);
  SelectRow(0);
  Trigger("N6");
  EXPECT_EQ(Services.ShownInFolder, QStringList({QString(), Second}));
}

// The row tells why, in Russian and naming the file; the open-dialog loop goes on.
TEST_F(TagFormTest, ATagThatCannotBeReadIsThatRowsReasonAndTheCommandGoesOn) {
  const QString Cut = Temp.filePath("cut.mp3");
  pvmp3::WriteFile(Native(Cut), std::string("ID3\x03\x00\x00\x00\x00\x00\x0BTIT2\x00\x00\x00\x01\x00\x00\x07", 21));
  const QString Good = Mp3("good.mp3", {u"A", u"", u"T"}), Later = Mp3("later.mp3", {u"B"});
  Services.OpenAnswers = {{Good, Cut, Later}};
  Trigger("N21");
  EXPECT_EQ(Rows(), QStringList({Good, Cut, Later}));
  EXPECT_EQ(TagColumns(1), QStringList({"", "", ""}));
  EXPECT_EQ(TagColumns(2), QStringList({"B", "", ""}));
  EXPECT_TRUE(Services.Boxes.empty());
  Form->UpdatePlan();
  EXPECT_EQ(Column(1, 4), "Не удалось прочитать тег файла «cut.mp3»: неизвестная кодировка текста");
  EXPECT_EQ(Status(), "Будет переименовано: 2, пропущено: 1");

  // A drop goes on past that file the same way.
  DropOn(Form.get(), List(), {QUrl::fromLocalFile(Cut), QUrl::fromLocalFile(Later)});
  EXPECT_EQ(Rows(), QStringList({Good, Cut, Later, Cut, Later}));
  EXPECT_TRUE(Services.Boxes.empty());
}

// Covers arrive as encoded bytes; nothing decodes them until an image is asked for.
TEST_F(TagFormTest, CoversAreKeptEncodedUntilDrawn) {
  const std::string Cover = JpegBytes(7, 5);
  for (int I = 0; I < 3; ++I) Form->AddFile(Mp3(QString("c%1.mp3").arg(I), {u"A", u"", u"", u"", "", Cover}));
  const TPvPicture& Picture = Form->TagComponent().Images().Pictures().CoverFront();
  const auto* Graphic = dynamic_cast<const TPvQtJPEGImage*>(Picture.Graphic());
  ASSERT_NE(Graphic, nullptr);
  EXPECT_FALSE(Graphic->Decoded());
  EXPECT_EQ(Graphic->Bytes(), Cover);
  EXPECT_EQ(GraphicMIMEType(Graphic), "image/jpeg");

  const QImage Image = static_cast<const TPvQtPicture&>(Picture).Image();
  EXPECT_EQ(Image.size(), QSize(7, 5));
  EXPECT_TRUE(Graphic->Decoded());
}

}  // namespace
