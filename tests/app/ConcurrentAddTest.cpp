// The add reads the tags of many files at once: the rows come in the files' order and show
// what reading them one by one shows, and «Стоп» ends the add at any row, drops included.
#include <QPushButton>

#include "TagFiles.h"

namespace {

class ConcurrentAddTest : public TagFormTest {
protected:
  // Tags of every kind: Cyrillic, a band only, none, a cover, a cover whose bytes are not the
  // image its frame names, a cut tag, a missing file.
  QStringList MixedFiles(int ARounds) {
    QStringList Files;
    const std::string Cover = JpegBytes(3, 2);
    for (int I = 0; I < ARounds; ++I) {
      const std::u16string N = QString::number(I).toStdU16String();
      Files << Mp3(QString("a%1.mp3").arg(I), {u"Кино", u"", u"Группа крови " + N, u"Альбом", "1988"})
            << Mp3(QString("b%1.mp3").arg(I), {u"", u"Ария", u"Герой " + N})
            << Mp3(QString("c%1.mp3").arg(I), {})
            << Mp3(QString("d%1.mp3").arg(I), {u"A", u"", u"T", u"", "", Cover})
            << Mp3(QString("e%1.mp3").arg(I), {u"A", u"", u"T", u"", "", "not an image"});
      const QString Cut = Temp.filePath(QString("f%1.mp3").arg(I));
      pvmp3::WriteFile(Native(Cut), std::string("ID3\x03\x00\x00\x00\x00\x00\x0BTIT2\x00\x00\x00\x01\x00\x00\x07", 21));
      Files << Cut << Temp.filePath(QString("missing%1.mp3").arg(I));
    }
    return Files;
  }
  // Everything a row keeps of its file's tag.
  QStringList RowTags(int ARow) {
    const QTreeWidgetItem* Row = List()->topLevelItem(ARow);
    QStringList Result = TagColumns(ARow);
    for (const int Role : {TForm1::rrYear, TForm1::rrTagState, TForm1::rrTagMessage})
      Result << Row->data(0, Role).toString();
    return Result;
  }
};

TEST_F(ConcurrentAddTest, RowsComeInOrderShowingWhatOneByOneShows) {
  const QStringList Files = MixedFiles(10);
  Services.OpenAnswers = {Files};
  Trigger("N21");
  ASSERT_EQ(Rows(), Files);
  EXPECT_EQ(Status(), QString("Файлов добавлено: %1").arg(Files.size()));
  // The component is on the file added last, as after a single file.
  EXPECT_EQ(ComponentFile(), Native(Files.last()));
  for (const QString& File : Files) Form->AddFile(File);
  const int Count = static_cast<int>(Files.size());
  for (int I = 0; I < Count; ++I) EXPECT_EQ(RowTags(I), RowTags(Count + I)) << Files[I].toStdString();
  EXPECT_EQ(RowTags(0)[0], "Кино");
  EXPECT_EQ(RowTags(5)[4], QString::number(TForm1::tsError));  // the cut tag
  EXPECT_TRUE(Services.Boxes.empty());
}

// Stopped at any row, the list holds the files before it, in order, with their tags.
TEST_F(ConcurrentAddTest, AStopLeavesTheFirstFilesInOrder) {
  const QStringList Files = MixedFiles(15);
  Form->SetBreatheInterval(0);
  for (const int StopAfter : {1, 37}) {
    Form->Clear1Click();
    const auto Connection = QObject::connect(List()->model(), &QAbstractItemModel::rowsInserted, [&] {
      if (List()->topLevelItemCount() == StopAfter) Child<QPushButton>("btnStop")->click();
    });
    Services.OpenAnswers = {Files};
    Trigger("N21");
    QObject::disconnect(Connection);
    EXPECT_EQ(Rows(), Files.first(StopAfter));
    EXPECT_EQ(Status(), QString("Остановлено. Файлов добавлено: %1").arg(StopAfter));
    EXPECT_EQ(TagColumns(0), QStringList({"Кино", "Группа крови 0", "Альбом"}));
  }
}

// A drop and the command line add as the open dialog does: busy, and «Стоп» ends them.
TEST_F(ConcurrentAddTest, DropsAndTheCommandLineAreAddsThatStop) {
  const QStringList Files = MixedFiles(2);
  Form->SetBreatheInterval(0);
  QMetaObject::invokeMethod(Form.get(), [&] { Child<QPushButton>("btnStop")->click(); }, Qt::QueuedConnection);
  QList<QUrl> Urls;
  for (const QString& File : Files) Urls << QUrl::fromLocalFile(File);
  DropOn(Form.get(), List(), Urls);
  EXPECT_EQ(Rows(), Files.first(1));
  EXPECT_EQ(Status(), "Остановлено. Файлов добавлено: 1");

  MakeForm({Temp.path()});
  ShowForm();
  EXPECT_EQ(Rows().size(), Files.size() - 2);  // the missing files are not listed
  EXPECT_EQ(TagColumns(0), QStringList({"Кино", "Группа крови 0", "Альбом"}));
}

}  // namespace
