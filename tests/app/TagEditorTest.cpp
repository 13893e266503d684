#include <QGroupBox>
#include <QPushButton>

#include "TagFiles.h"
#include "naming/pattern/PvTextTransforms.h"

namespace {

class TagEditorTest : public TagFormTest {
protected:
  void Load(int ARow) {
    SelectRow(ARow);
    Trigger("ID31");
  }
  void MouseMove(const char* AName) {
    QMouseEvent Move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(Child(AName), &Move);
  }
  void MouseLeave(const char* AName) {
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(Child(AName), &Leave);
  }
  QStringList Edits() { return {Edit("Edit1")->text(), Edit("Edit2")->text(), Edit("Edit3")->text()}; }
  QColor FontColor(const char* AName) { return Edit(AName)->palette().color(QPalette::Text); }
  void Save() { QTest::mouseClick(Child<QPushButton>("sBitBtn4"), Qt::LeftButton); }
  void FillIn() { QTest::mouseClick(Child<QPushButton>("sBitBtn1"), Qt::LeftButton); }
};

TEST_F(TagEditorTest, LoadShowsTheArtistTitleAndAlbumOfTheSelectedRow) {
  const struct {
    TTagSpec Tag;
    QStringList Edits;
  } Cases[] = {
      {{u"Кино", u"", u"Группа крови", u"Группа крови"}, {"Кино", "Группа крови", "Группа крови"}},
      {{u"", u"Ария", u"Штиль"}, {"Ария", "Штиль", ""}},  // the band stands in for the artist
      {{u"A/B/C", u"Band", u"T", u"Al"}, {"A/B", "T", "Al"}},
      {{}, {"", "", ""}},
  };
  for (size_t I = 0; I < std::size(Cases); ++I) Form->AddFile(Mp3(QString("%1.mp3").arg(I), Cases[I].Tag));
  Trigger("ID31");  // nothing selected
  EXPECT_EQ(Edits(), QStringList({"", "", ""}));
  for (size_t I = 0; I < std::size(Cases); ++I) {
    Load(static_cast<int>(I));
    EXPECT_EQ(Edits(), Cases[I].Edits) << I;
  }
  // A double click loads too.
  SelectRow(0);
  emit List()->itemDoubleClicked(List()->topLevelItem(0), 0);
  EXPECT_EQ(Edits(), Cases[0].Edits);

  // A file that is gone leaves nothing of the previous file in the editor.
  QFile::remove(Temp.filePath("1.mp3"));
  Load(1);
  ASSERT_EQ(Services.Boxes.size(), 1u);
  EXPECT_EQ(Services.Boxes[0].Text, "Файл не найден");
  EXPECT_EQ(Edits(), QStringList({"", "", ""}));
}

TEST_F(TagEditorTest, CaseCommandsWorkOnTheEditBesideTheLastButtonUnderTheMouse) {
  const auto Latin = QString::fromStdU16String(TranslitToLatin(u"Кино"));
  const auto Cyrillic = QString::fromStdU16String(TranslitToCyrillic(u"Kino"));
  const struct {
    const char* Button;
    const char* Command;
    QString Text;
    int From, Length;  // no selection when Length is 0
    QStringList Edits;
  } Cases[] = {
      {"sSpeedButton5", "N19", "иван петров", 5, 6, {"иван ПЕТРОВ", "b", "c"}},
      {"sSpeedButton5", "N19", "иван петров", 0, 0, {"ИВАН ПЕТРОВ", "b", "c"}},
      {"sSpeedButton6", "N22", "группа КРОВИ", 0, 0, {"a", "Группа Крови", "c"}},
      {"sSpeedButton7", "N20", "АЛЬБОМ Album", 0, 0, {"a", "b", "альбом album"}},
      {"sSpeedButton6", "T1", "Кино", 0, 0, {"a", Latin, "c"}},
      {"sSpeedButton7", "D1", "Kino", 0, 0, {"a", "b", Cyrillic}},
      {"sSpeedButton8", "N19", "x", 0, 0, {"a", "b", "c"}},  // the target stays as it was
  };
  for (const auto& Case : Cases) {
    MakeForm({});
    Edit("Edit1")->setText("a");
    Edit("Edit2")->setText("b");
    Edit("Edit3")->setText("c");
    Trigger(Case.Command);  // no target yet: nothing
    EXPECT_EQ(Edits(), QStringList({"a", "b", "c"}));
    MouseMove(Case.Button);
    const int Target = QString(Case.Button).back().digitValue() - 5;
    if (Target < 3) {
      QLineEdit* Edited = Edit(QString("Edit%1").arg(Target + 1).toLatin1());
      Edited->setText(Case.Text);
      if (Case.Length > 0) Edited->setSelection(Case.From, Case.Length);
    }
    Trigger(Case.Command);
    EXPECT_EQ(Edits(), Case.Edits) << Case.Button << " " << Case.Command;
  }
}

TEST_F(TagEditorTest, FillInTakesArtistAndTitleFromTheLoadedFilesName) {
  const struct {
    const char* Name;
    QString Artist, Title;
  } Cases[] = {
      {"Кино - Группа крови.mp3", "Кино", "Группа крови"},
      {"A - B - C.mp3", "A", "B - C"},
      {"A - B – C.mp3", "B", "C"},
      {"X — Y.mp3", "X", "Y"},
      {"Track 01.MP3", "kept", "Track 01.MP3"},
  };
  FillIn();  // nothing loaded: nothing to fill in
  EXPECT_EQ(Edits(), QStringList({"", "", ""}));
  for (const auto& Case : Cases) {
    Form->AddFile(Mp3(Case.Name, {u"", u"", u"", u"Album"}));
    Load(List()->topLevelItemCount() - 1);
    Edit("Edit1")->setText("kept");
    Form->AddFile(Mp3("other - name.mp3", {}));  // the component moves on; the editor does not
    FillIn();
    EXPECT_EQ(Edits(), QStringList({Case.Artist, Case.Title, "Album"})) << Case.Name;
    EXPECT_EQ(FontColor("Edit1"), QColor(Qt::black));
    EXPECT_EQ(FontColor("Edit2"), QColor(Qt::black));
  }
}

TEST_F(TagEditorTest, HoverShowsTheFillInInGreyAndLeavingTakesItAway) {
  Form->AddFile(Mp3("Кино - Группа крови.mp3", {u"", u"", u"Title"}));
  Load(0);
  ASSERT_EQ(Edits(), QStringList({"", "Title", ""}));
  const QColor Black(Qt::black);

  MouseMove("sBitBtn1");
  MouseMove("sBitBtn1");
  EXPECT_EQ(Edits(), QStringList({"Кино", "Title", ""}));
  EXPECT_NE(FontColor("Edit1"), Black);
  EXPECT_EQ(FontColor("Edit2"), Black);
  MouseLeave("sBitBtn1");
  EXPECT_EQ(Edits(), QStringList({"", "Title", ""}));
  EXPECT_EQ(FontColor("Edit1"), Black);
  EXPECT_TRUE(Edit("Edit1")->placeholderText().isEmpty());
  EXPECT_TRUE(Edit("Edit2")->placeholderText().isEmpty());

  // A click writes the values in black; leaving afterwards keeps them.
  Edit("Edit2")->clear();
  MouseMove("sBitBtn1");
  EXPECT_EQ(Edits(), QStringList({"Кино", "Группа крови", ""}));
  EXPECT_NE(FontColor("Edit2"), Black);
  FillIn();
  MouseLeave("sBitBtn1");
  EXPECT_EQ(Edits(), QStringList({"Кино", "Группа крови", ""}));
  EXPECT_EQ(FontColor("Edit1"), Black);
  EXPECT_EQ(FontColor("Edit2"), Black);
}

TEST_F(TagEditorTest, SaveWritesTheEditsIntoTheFileAndItsRow) {
  const std::string Cover = JpegBytes(3, 3);
  const QString File = Mp3("a.mp3", {u"A/B", u"", u"T", u"Al", "", Cover});
  Form->AddFile(File);
  Load(0);
  ASSERT_EQ(Edits(), QStringList({"A/B", "T", "Al"}));

  // Unchanged, the lead artists stay «A», «B» and no band is made up.
  Edit("Edit3")->setText("Al2");
  Save();
  TFileTags Tags = ReadFileTags(File);
  EXPECT_EQ(Tags.Leads, (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(Tags.Band, u"");
  EXPECT_EQ(Tags.Album, u"Al2");

  Edit("Edit1")->setText("Кино");
  Edit("Edit2")->setText("Группа крови");
  Edit("Edit3")->setText("");
  Save();
  Tags = ReadFileTags(File);
  EXPECT_EQ(Tags.Leads, std::vector<std::u16string>{u"Кино"});
  EXPECT_EQ(Tags.Band, u"");
  EXPECT_EQ(Tags.Title, u"Группа крови");
  EXPECT_EQ(Tags.Album, u"");
  EXPECT_EQ(TagColumns(0), QStringList({"Кино", "Группа крови", ""}));
  // The cover goes back as it was read.
  TPvID3v2 Tag(nullptr);
  Tag.SetFileName(Native(File));
  Tag.Open();
  const TPvGraphic* Graphic = Tag.Images().Pictures().CoverFront().Graphic();
  ASSERT_NE(Graphic, nullptr);
  EXPECT_EQ(static_cast<const TPvEncodedGraphic*>(Graphic)->Bytes(), Cover);
  EXPECT_TRUE(Services.Boxes.empty());
}

// Save writes into the file that was loaded, whatever the component read since, and
// updates its row only while the row still shows that file.
TEST_F(TagEditorTest, SaveFollowsTheLoadedFile) {
  const QString First = Mp3("first.mp3", {u"A", u"", u"T"});
  const QString Second = Mp3("second.mp3", {u"B", u"", u"U"});
  Form->AddFile(First);
  Form->AddFile(Second);

  Edit("Edit2")->setText("Nothing loaded");
  Save();  // nothing loaded yet: the file the component holds is not touched
  EXPECT_EQ(ReadFileTags(Second).Title, u"U");

  Load(0);
  Form->AddFile(Second);  // the component moves on to the second file
  Edit("Edit2")->setText("T2");
  Save();
  EXPECT_EQ(ReadFileTags(First).Title, u"T2");
  EXPECT_EQ(ReadFileTags(Second).Title, u"U");
  EXPECT_EQ(Column(0, 2), "T2");

  // A run renames the loaded file: saving still reaches it, under its new name.
  Child<QLineEdit>("eTargetFileName")->setText("%index% %title%");
  QTest::mouseClick(Child<QPushButton>("Button2"), Qt::LeftButton);
  ASSERT_EQ(Rows().first(), Temp.filePath("1 T2.mp3"));
  Edit("Edit2")->setText("T3");
  Save();
  EXPECT_EQ(ReadFileTags(Temp.filePath("1 T2.mp3")).Title, u"T3");
  EXPECT_EQ(Column(0, 2), "T3");

  // Once the remembered position shows another file, no row is updated.
  SelectRow(0);
  Trigger("Del1");
  Edit("Edit2")->setText("T4");
  Save();
  EXPECT_EQ(ReadFileTags(Temp.filePath("1 T2.mp3")).Title, u"T4");
  EXPECT_EQ(TagColumns(0), QStringList({"B", "U", ""}));

  // A loaded file that is gone is not written.
  QFile::remove(Temp.filePath("1 T2.mp3"));
  Save();
  ASSERT_EQ(Services.Boxes.size(), 1u);
  EXPECT_EQ(Services.Boxes[0].Text, "Файл не найден");
}

// The group names the file it holds; with none, there is nothing to fill in or save; a save
// is confirmed in the status line, and a save without a change leaves the file alone.
TEST_F(TagEditorTest, TheEditorShowsWhatItHoldsAndConfirmsASave) {
  const auto Group = [this] { return Child<QGroupBox>("sGroupBox1")->title(); };
  const auto Enabled = [this] {
    return QList<bool>{Child<QPushButton>("sBitBtn1")->isEnabled(), Child<QPushButton>("sBitBtn4")->isEnabled()};
  };
  EXPECT_EQ(Group(), "ID3v2");
  EXPECT_EQ(Enabled(), QList<bool>({false, false}));

  const QString File = Mp3("Кино - Группа крови.mp3", {u"Кино", u"", u"Группа крови"});
  Form->AddFile(File);
  Form->AddFile(Mp3("gone.mp3", {}));
  QFile::remove(Temp.filePath("gone.mp3"));
  Load(0);
  EXPECT_EQ(Group(), "ID3v2: Кино - Группа крови.mp3");
  EXPECT_EQ(Enabled(), QList<bool>({true, true}));

  const pvmp3::TBytes Before = pvmp3::ReadFile(Native(File));
  Save();
  EXPECT_EQ(Status(), "Нет изменений: Кино - Группа крови.mp3");
  EXPECT_TRUE(pvmp3::ReadFile(Native(File)) == Before);
  Edit("Edit3")->setText("Альбом");
  Save();
  EXPECT_EQ(Status(), "Теги сохранены: Кино - Группа крови.mp3");
  EXPECT_EQ(ReadFileTags(File).Album, u"Альбом");

  Load(1);  // no such file
  EXPECT_EQ(Group(), "ID3v2");
  EXPECT_EQ(Enabled(), QList<bool>({false, false}));
  EXPECT_EQ(Edits(), QStringList({"", "", ""}));
}

// The band is the album artist: the editor writes it only when it showed it as the artist
// (a tag without a lead artist). A field left as loaded is not written.
TEST_F(TagEditorTest, TheBandIsWrittenOnlyWhenItWasShownAsTheArtist) {
  const struct {
    TTagSpec Tag;
    const char* Artist;  // nullptr: left as loaded
    std::vector<std::u16string> Leads;
    std::u16string Band;
  } Cases[] = {
      {{u"A", u"Various Artists", u"T"}, "X", {u"X"}, u"Various Artists"},
      {{u"A/B/C", u"Various Artists", u"T"}, "X", {u"X", u"C"}, u"Various Artists"},
      {{u"", u"Ария", u"T"}, "Кино", {u"Кино"}, u"Кино"},
      {{u"", u"Ария", u"T"}, nullptr, {}, u"Ария"},
      {{u"A/B", u"Various Artists", u"T"}, nullptr, {u"A", u"B"}, u"Various Artists"},
      {{u"", u"", u"T"}, "X/Y", {u"X", u"Y"}, u""},
  };
  for (const auto& Case : Cases) {
    MakeForm({});
    const QString File = Mp3("f.mp3", Case.Tag);
    Form->AddFile(File);
    Load(0);
    if (Case.Artist) Edit("Edit1")->setText(QString::fromUtf8(Case.Artist));
    Edit("Edit2")->setText("New title");
    Save();
    const TFileTags Tags = ReadFileTags(File);
    EXPECT_EQ(Tags.Leads, Case.Leads) << (Case.Artist ? Case.Artist : "(unchanged)");
    EXPECT_EQ(Tags.Band, Case.Band);
    EXPECT_EQ(Tags.Title, u"New title");
  }
}

// The editor shows the loaded file's cover; a file without one shows none.
TEST_F(TagEditorTest, TheEditorShowsTheCover) {
  Form->AddFile(Mp3("c.mp3", {u"A", u"", u"T", u"", "", JpegBytes(40, 30)}));
  Form->AddFile(Mp3("n.mp3", {u"A", u"", u"T"}));
  auto* Cover = Child<QLabel>("imgCover");
  Load(0);
  ASSERT_FALSE(Cover->pixmap().isNull());
  EXPECT_LE(Cover->pixmap().deviceIndependentSize().width(), Cover->width());
  EXPECT_EQ(Cover->toolTip(), "Обложка: 40 × 30");
  Load(1);
  EXPECT_TRUE(Cover->pixmap().isNull());
  EXPECT_EQ(Cover->toolTip(), "");
}

}  // namespace
