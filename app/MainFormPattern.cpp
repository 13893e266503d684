// The target-name pattern: its live preview, the case and transliteration modes, and the
// pattern edit's commands.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/MainForm.h"
#include "app/PvIcons.h"
#include "app/PvSpeedButton.h"

namespace {

const QString TranslitDefault = QStringLiteral("Default");
const QString TranslitLatin = QStringLiteral("Translit");
const QString TranslitCyrillic = QStringLiteral("DeTranslit");

// The case button shows its mode by the icon.
constexpr struct {
  int Icon;
  TPvCaseMode Mode;
} CCaseIcons[] = {{iiKeepCase, TPvCaseMode::cmKeep},
                  {iiCapitalWords, TPvCaseMode::cmWords},
                  {iiUpperCase, TPvCaseMode::cmUpper},
                  {iiLowerCase, TPvCaseMode::cmLower}};
static_assert(std::size(CCaseIcons) == static_cast<size_t>(TPvCaseMode::cmLower) + 1, "a mode for each icon");

TPvCaseMode CaseModeOfIcon(int AIcon) {
  for (const auto& Entry : CCaseIcons)
    if (Entry.Icon == AIcon) return Entry.Mode;
  return TPvCaseMode::cmKeep;
}

// The caption as written: without accelerator markers, "&&" back to "&".
std::u16string PlainCaption(const QAction* AItem) {
  const QString Text = AItem->text();
  std::u16string Result;
  for (qsizetype I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'&' && I + 1 < Text.size()) ++I;
    Result += Text[I].unicode();
  }
  return Result;
}

}  // namespace

TPvPatternOptions TForm1::PatternOptions() const {
  TPvPatternOptions Options;
  Options.ReplaceSpaces = chRemoveSpaces->isChecked();
  Options.SpaceReplacement = eSpacesReplaceText->text().toStdU16String();
  Options.CaseMode = CaseModeOfIcon(sSpeedButton8->ImageIndex());
  const QString Translit = sSpeedButton9->text();
  Options.TranslitMode = Translit == TranslitLatin      ? TPvTranslitMode::tmTranslit
                         : Translit == TranslitCyrillic ? TPvTranslitMode::tmDeTranslit
                                                        : TPvTranslitMode::tmDefault;
  return Options;
}

void TForm1::eTargetFileNameChange() {
  pPreview->setText(QString::fromStdU16String(
      PreviewFileName(eTargetFileName->text().toStdU16String(), PatternOptions())));
  FKeepStatus = false;
  UpdatePlan();
}

void TForm1::eTargetFileNameButtonClick() { eTargetFileName->clear(); }

void TForm1::sSpeedButton9Click() {
  const QString Caption = sSpeedButton9->text();
  sSpeedButton9->setText(Caption == TranslitDefault ? TranslitLatin
                         : Caption == TranslitLatin ? TranslitCyrillic
                                                    : TranslitDefault);
  eTargetFileNameChange();
}

// The preview and the plan show the new case mode at once: they never show a name the run will
// not give.
void TForm1::MenuItem3Click(QAction* ASender) {
  sSpeedButton8->SetImageIndex(ASender->property("imageIndex").toInt());
  eTargetFileNameChange();
}

void TForm1::N33Click(QAction* ASender) {
  eTargetFileName->insert(QString::fromStdU16String(PatternVariableFromCaption(PlainCaption(ASender))));
}

void TForm1::title1Click(QAction* ASender) {
  eTargetFileName->insert(QString::fromStdU16String(PatternTemplateFromCaption(PlainCaption(ASender))));
}

void TForm1::N28Click() { eTargetFileName->undo(); }
void TForm1::N23Click() { eTargetFileName->cut(); }
void TForm1::N24Click() { eTargetFileName->copy(); }
void TForm1::N25Click() { eTargetFileName->paste(); }

// Only the selection: without one, nothing is deleted.
void TForm1::N30Click() {
  if (eTargetFileName->hasSelectedText()) eTargetFileName->del();
}

void TForm1::N27Click() { eTargetFileName->selectAll(); }
