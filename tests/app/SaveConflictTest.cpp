// A file that another program changed while its tag stood in the editor.
#include <QFile>
#include <QPushButton>

#include "TagFiles.h"

namespace {

TEST_F(TagFormTest, SavingOverAnotherProgramsChangeIsRefusedInRussianNamingTheFile) {
  const QString File = Mp3("Кино.mp3", {u"Кино", u"", u"Группа крови", u"Альбом"});
  Form->AddFile(File);
  SelectRow(0);
  // The load records the file as it stands, so the byte appended below is a change made after
  // loading.
  Trigger("ID31");
  {
    QFile Other(File);
    ASSERT_TRUE(Other.open(QIODevice::Append));
    Other.write("+");
  }
  // The file's bytes after the outside change; the refused save must leave them exactly as they
  // are.
  const QByteArray Changed = [&] {
    QFile F(File);
    F.open(QIODevice::ReadOnly);
    return F.readAll();
  }();
  Edit("Edit2")->setText("Звезда по имени Солнце");
  QTest::mouseClick(Child<QPushButton>("sBitBtn4"), Qt::LeftButton);
  ASSERT_EQ(Services.Boxes.size(), 1u);
  EXPECT_EQ(Services.Boxes[0].Icon, QMessageBox::Critical);
  EXPECT_EQ(Services.Boxes[0].Text, File + ": файл изменён другой программой");
  QFile F(File);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), Changed);
  // The title keeps its loaded value, so the new title typed into the editor never reached the
  // file.
  EXPECT_EQ(ReadFileTags(File).Title, u"Группа крови");
}

}  // namespace
