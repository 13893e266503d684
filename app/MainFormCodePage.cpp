// The code page of 8-bit tags: a choice in «Установки», remembered between runs, and the
// conversion of 8-bit text to Unicode over the listed files.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QTreeWidget>
#include <exception>
#include <optional>

#include "app/MainForm.h"
#include "app/PvMessages.h"
#include "app/PvSettings.h"
#include "app/PvFixEncodingDialog.h"
#include "app/PvPaths.h"
#include "app/PvTexts.h"
#include "id3/PvId3FixEncoding.h"
#include "id3/PvId3v2.h"
#include "naming/run/RunJournal.h"
#include "naming/run/RunTagRestore.h"
#include "platform/PvCodePage.h"
#include "platform/PvFileSystem.h"

namespace {

// The settings' name for auto; the pages go by their own names.
constexpr char CAuto[] = "auto";
constexpr char CSettingKey[] = "codepage";

struct TChoice {
  const char* Name;
  const char* Caption;
};
constexpr TChoice Choices[] = {
    {CAuto, "Определять для каждого файла"},
    {"cp1251", "Windows-1251 (кириллица)"},
    {"koi8-r", "KOI8-R"},
    {"cp866", "CP866 (DOS)"},
    {"latin1", "Windows-1252 (западные языки)"},
    {"utf-8", "UTF-8"},
};
static_assert(std::size(Choices) == std::size(CPvCodePages) + 1);

std::optional<TPvAnsiCodePage> PageOf(const QString& AName) {
  return CodePageFromName(AName.toStdString());
}

QString NameOf(const std::optional<TPvAnsiCodePage>& APage) {
  return QString::fromLatin1(APage ? CodePageName(*APage).data() : CAuto);
}

}  // namespace

QWidget* TForm1::CreateCodePageChoice(QWidget* AParent) {
  auto* Row = new QWidget(AParent);
  cbCodePage = new QComboBox(Row);
  cbCodePage->setObjectName(QStringLiteral("cbCodePage"));
  for (const TChoice& C : Choices) cbCodePage->addItem(QString::fromUtf8(C.Caption), QString::fromLatin1(C.Name));
  auto* Label = new QLabel(QStringLiteral("Кодировка 8-битных тегов:"), Row);
  Label->setBuddy(cbCodePage);
  auto* Layout = new QHBoxLayout(Row);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Label);
  Layout->addWidget(cbCodePage, 1);
  // Without a remembered choice the environment's (or auto) stands.
  const QVariant Stored = PvSettingsFile().value(QString::fromLatin1(CSettingKey));
  if (Stored.isValid()) SetCodePageSetting(PageOf(Stored.toString()));
  cbCodePage->setCurrentIndex(cbCodePage->findData(NameOf(CodePageSetting())));
  return Row;
}

void TForm1::cbCodePageChange() {
  const QString Name = cbCodePage->currentData().toString();
  SetCodePageSetting(PageOf(Name));
  PvSettingsFile().setValue(QString::fromLatin1(CSettingKey), Name);
  if (sCheckBox1->isChecked()) ReadAllRowTags();
}

void TForm1::ReadAllRowTags() {
  // The component keeps a file it holds already; that one must be read again too.
  PvID3v21->SetActive(false);
  // Every row is tried; the first failure is told once the others are read.
  QString Failure;
  for (int I = 0; I < sListView1->topLevelItemCount(); ++I) {
    QTreeWidgetItem* Row = sListView1->topLevelItem(I);
    if (!PvFileExists(NativePath(Row->text(0)))) continue;
    try {
      ReadRowTags(Row, Row->text(0));
    } catch (const std::exception& E) {
      if (Failure.isEmpty()) Failure = Row->text(0) + QStringLiteral(": ") + QString::fromUtf8(E.what());
    }
  }
  if (!Failure.isEmpty()) ReportError(Failure);
}

void TForm1::ReadTagInPage(const QString& AFileName, std::optional<TPvAnsiCodePage> APage) {
  const TPvCodePageSettingScope Page(APage);
  PvID3v21->SetActive(false);
  OpenTag(AFileName);
}

void TForm1::FixEncoding1Click() {
  if (Busy()) return;
  QList<QTreeWidgetItem*> Rows = sListView1->selectedItems();
  if (Rows.isEmpty())
    for (int I = 0; I < sListView1->topLevelItemCount(); ++I) Rows << sListView1->topLevelItem(I);
  std::vector<TPvFixEncodingRow> Files;
  QString Failure;
  for (QTreeWidgetItem* Row : Rows) {
    const QString File = Row->text(0);
    if (!PvFileExists(NativePath(File))) continue;
    try {
      ReadTagInPage(File, std::nullopt);
      TPvFixEncodingPlan Plan = PlanFixEncoding(*PvID3v21);
      if (!Plan.Frames.empty()) Files.push_back({File, std::move(Plan)});
    } catch (const std::exception& E) {
      if (Failure.isEmpty()) Failure = PvFileFailure(File, QString::fromUtf8(E.what()));
    }
  }
  if (!Failure.isEmpty()) ReportError(Failure);
  Failure.clear();
  if (Files.empty()) {
    sLabel1->setText(QStringLiteral("Нет файлов с 8-битным текстом для преобразования"));
    return;
  }
  TPvFixEncodingDialog Dialog(std::move(Files), [this](const QString& AFile, TPvAnsiCodePage APage) {
    ReadTagInPage(AFile, APage);
    return PlanFixEncoding(*PvID3v21);
  }, this);
  if (Dialog.exec() != QDialog::Accepted) return;
  const auto Chosen = Dialog.Chosen();
  // Reported once the batch is over and the window is no longer busy.
  if (const QString Failed = FixEncodingOf(Chosen); !Failed.isEmpty()) ReportError(Failed);
}

QString TForm1::FixEncodingOf(const std::vector<std::pair<QString, TPvAnsiCodePage>>& AChosen) {
  TBusy Busy(*this);
  if (!Busy) return {};
  QString Failure;
  sLabel1->setToolTip(QString());
  // Each file's frames go into the journal before its commit, so the batch can be taken back.
  TPvRunJournal Journal(TPvRunKind::rkFixEncoding);
  int Converted = 0;
  for (const auto& [File, Page] : AChosen) {
    try {
      ReadTagInPage(File, Page);
      JournalledFixEncoding(&Journal, *PvID3v21);
      ++Converted;
    } catch (const std::exception& E) {
      if (Failure.isEmpty()) Failure = PvFileFailure(File, QString::fromUtf8(E.what()));
    }
    Breathe([&] { sLabel1->setText(PvTexts::StatusFixingEncoding.arg(QFileInfo(File).fileName())); });
    if (StopRequested()) break;
  }
  Journal.End();
  if (sCheckBox1->isChecked()) ReadAllRowTags();
  QString Done = PvTexts::StatusEncodingFixed.arg(Converted);
  if (!Journal.RunId().empty()) Done = PvTexts::StatusUndoNote.arg(Done);
  sLabel1->setText(Done);
  return Failure;
}
