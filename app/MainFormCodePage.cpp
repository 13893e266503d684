// The code page of 8-bit tags: a choice in «Установки», remembered between runs.
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QTreeWidget>
#include <exception>
#include <optional>

#include "app/MainForm.h"
#include "app/PvPaths.h"
#include "id3/PvId3v2.h"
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

QSettings Settings() { return QSettings(QStringLiteral("Parvolin"), QStringLiteral("Parvolin")); }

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
  const QVariant Stored = Settings().value(QString::fromLatin1(CSettingKey));
  if (Stored.isValid()) SetCodePageSetting(PageOf(Stored.toString()));
  cbCodePage->setCurrentIndex(cbCodePage->findData(NameOf(CodePageSetting())));
  return Row;
}

void TForm1::cbCodePageChange() {
  const QString Name = cbCodePage->currentData().toString();
  SetCodePageSetting(PageOf(Name));
  Settings().setValue(QString::fromLatin1(CSettingKey), Name);
  if (!sCheckBox1->isChecked()) return;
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
