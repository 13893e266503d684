/*
 * Drives the target-name pattern edit and the controls around it, and checks the pPreview label,
 * which shows the name the pattern yields for fixed sample tag values. The helpers type and click
 * as a user would, so every preview comes from the widgets' own signals, not from direct calls.
 * The tests cover space replacement, case modes, the three-step transliteration button, inserting
 * variables and templates at the caret, and the edit menu commands with the clear button.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "FormFixture.h"
#include "app/PvIcons.h"
#include "app/PvSpeedButton.h"

namespace {

class PatternPreviewTest : public FormTest {
protected:
  QString Preview() { return Child<QLabel>("pPreview")->text(); }
  QLineEdit* Pattern() { return Child<QLineEdit>("eTargetFileName"); }
  // Replaces the pattern as a user would: select everything and type.
  void TypePattern(const QString& AText) {
    // Select and delete before typing, so the edit ends up holding exactly AText whatever it held
    // before and wherever the caret was.
    Pattern()->selectAll();
    QTest::keyClick(Pattern(), Qt::Key_Delete);
    QTest::keyClicks(Pattern(), AText);
  }
  void ClickSpaces() { QTest::mouseClick(Child<QCheckBox>("chRemoveSpaces"), Qt::LeftButton); }
};

// Traced example: with spaces replaced by "_", both spaces in the sample become underscores. An
// emptied replacement removes them, and "+=" stands in for each of the two spaces.
TEST_F(PatternPreviewTest, SpaceOptionAndItsReplacementText) {
  ClickSpaces();
  EXPECT_EQ(Preview(), "Исполнитель_-_Заголовок.mp3");

  auto* Replacement = Child<QLineEdit>("eSpacesReplaceText");
  Replacement->selectAll();
  QTest::keyClick(Replacement, Qt::Key_Backspace);
  EXPECT_EQ(Preview(), "Исполнитель-Заголовок.mp3");
  QTest::keyClicks(Replacement, "+=");
  EXPECT_EQ(Preview(), "Исполнитель+=-+=Заголовок.mp3");

  ClickSpaces();
  EXPECT_EQ(Preview(), "Исполнитель - Заголовок.mp3");

  TypePattern("%year%-%index% %ARTIST%");
  // Variable names match case-sensitively: %ARTIST% stays as typed, while %year% and %index%
  // become the sample year text and row number 1. An empty pattern leaves only the extension.
  EXPECT_EQ(Preview(), "Год-1 %ARTIST%.mp3");
  TypePattern("");
  EXPECT_EQ(Preview(), ".mp3");
}

// The preview never shows a name the run would not give: a new case mode shows at once.
TEST_F(PatternPreviewTest, CaseModeShowsAtOnce) {
  auto* CaseButton = Child<TPvSpeedButton>("sSpeedButton8");
  Trigger("MenuItem2");
  // The case button's image index and its icon both follow the chosen mode.
  EXPECT_EQ(CaseButton->ImageIndex(), iiUpperCase);
  EXPECT_EQ(CaseButton->icon().cacheKey(), PvIcon(iiUpperCase).cacheKey());
  EXPECT_EQ(Preview(), "ИСПОЛНИТЕЛЬ - ЗАГОЛОВОК.mp3");
  QTest::keyClick(Pattern(), Qt::Key_End);
  QTest::keyClicks(Pattern(), "!");
  EXPECT_EQ(Preview(), "ИСПОЛНИТЕЛЬ - ЗАГОЛОВОК!.mp3");

  // With spaces replaced, the whole name reads as one word in capital-words mode, so only its
  // first letter stays capital, e.g. "Исполнитель_-_заголовок!".
  ClickSpaces();
  const struct {
    const char* Item;
    int Index;
    const char* Preview;
  } Modes[] = {{"MenuItem1", iiCapitalWords, "Исполнитель_-_заголовок!.mp3"},
               {"MenuItem3", iiLowerCase, "исполнитель_-_заголовок!.mp3"},
               {"MenuItem5", iiKeepCase, "Исполнитель_-_Заголовок!.mp3"}};
  for (const auto& Mode : Modes) {
    Trigger(Mode.Item);
    EXPECT_EQ(CaseButton->ImageIndex(), Mode.Index) << Mode.Item;
    EXPECT_EQ(Preview(), QString::fromUtf8(Mode.Preview)) << Mode.Item;
  }
}

TEST_F(PatternPreviewTest, TransliterationButtonCyclesThroughThreeModes) {
  auto* Button = Child<QToolButton>("sSpeedButton9");
  TypePattern("%artist% Privet");
  const struct {
    const char* Caption;
    const char* Preview;
  } Clicks[] = {{"Translit", "Ispolnitel' Privet.mp3"},
                {"DeTranslit", "Исполнитель Привет.mp3"},
                {"Default", "Исполнитель Privet.mp3"}};
  for (const auto& Click : Clicks) {
    // Each click must flip the checked state, so the button's down look alternates while its
    // caption cycles.
    const bool WasDown = Button->isChecked();
    QTest::mouseClick(Button, Qt::LeftButton);
    EXPECT_EQ(Button->text(), Click.Caption);
    EXPECT_NE(Button->isChecked(), WasDown);
    EXPECT_EQ(Preview(), QString::fromUtf8(Click.Preview)) << Click.Caption;
  }

  // The case is changed before the transliteration.
  Trigger("MenuItem2");
  TypePattern("%artist% - %title%");
  QTest::mouseClick(Button, Qt::LeftButton);
  EXPECT_EQ(Preview(), "ISPOLNITEL' - ZAGOLOVOK.mp3");
}

TEST_F(PatternPreviewTest, MenuInsertsVariablesAndTemplatesAtTheCaret) {
  const struct {
    const char* Text;
    int SelectionStart;
    int SelectionLength;  // 0: the caret at SelectionStart
    const char* Item;
    const char* Result;
  } Cases[] = {
      {"%artist%", 8, 0, "title1", "%artist%%title%"},
      {"%artist%", 8, 0, "artisttitle2", "%artist%%index%. %artist% - %title%"},
      {"A - B", 4, 1, "artist1", "A - %title%"},
      {"A - B", 0, 0, "N33", "%artist%A - B"},
      {"A - B", 1, 3, "artist2", "A%album%B"},
      {"", 0, 0, "artist3", "%year%"},
      {"x", 1, 0, "artist4", "x%index%"},
      {"", 0, 0, "artisttitle1", "%artist% - %title%"},
      {"", 0, 0, "artisttitlealbum1", "%artist% - %title% (%album%)"},
      {"[]", 1, 0, "artisttitlealbum2", "[%artist% - %title% (%album%) [%year%]]"},
      {"", 0, 0, "VarTrack", "%track%"},
      {"", 0, 0, "VarDisc", "%disc%"},
      {"", 0, 0, "VarAlbumArtist", "%albumartist%"},
      {"", 0, 0, "VarGenre", "%genre%"},
      {"", 0, 0, "VarFileName", "%filename%"},
      {"", 0, 0, "TemplateTrack", "%track%. %artist% - %title%"},
      {"", 0, 0, "TemplateFolders", "%artist%/%album%/%track%. %title%"},
      {"[]", 1, 0, "artisttitlealbum2", "[%artist% - %title% (%album%) [%year%]]"},
  };
  for (const auto& Case : Cases) {
    Pattern()->setText(Case.Text);
    // A non-zero length selects that many characters, and the inserted text replaces them; zero
    // only places the caret. For example, "A - B" with 3 characters selected from position 1 (" -
    // ") and artist2 gives "A%album%B".
    if (Case.SelectionLength)
      Pattern()->setSelection(Case.SelectionStart, Case.SelectionLength);
    else
      Pattern()->setCursorPosition(Case.SelectionStart);
    Trigger(Case.Item);
    EXPECT_EQ(Pattern()->text(), Case.Result) << Case.Item;
  }
  // The preview reflects the last case in the table, the bracketed full template.
  EXPECT_EQ(Preview(), "[Исполнитель - Заголовок (Альбом) [Год]].mp3");
  Pattern()->clear();
  Trigger("TemplateFolders");
  // The sample values include track 07, and the slashes stay in the preview as folder separators.
  EXPECT_EQ(Preview(), "Исполнитель/Альбом/07. Заголовок.mp3");
  // Braced groups, the alternative bar and the remaining variables all appear; with every sample
  // value present, each optional part is filled in.
  TypePattern("{%disc%-}%track% %albumartist|artist% {[%genre%]} %filename%");
  EXPECT_EQ(Preview(), "1-07 Исполнитель альбома [Жанр] Имя файла.mp3");
}

TEST_F(PatternPreviewTest, EditCommandsAndClearButton) {
  QApplication::clipboard()->clear();
  Trigger("N27");  // select all
  EXPECT_EQ(Pattern()->selectedText(), "%artist% - %title%");
  Trigger("N24");  // copy
  EXPECT_EQ(QApplication::clipboard()->text(), "%artist% - %title%");
  Trigger("N30");  // delete the selection
  EXPECT_EQ(Pattern()->text(), "");
  EXPECT_EQ(Preview(), ".mp3");
  Trigger("N30");  // nothing selected: nothing happens
  Trigger("N25");  // paste
  Trigger("N25");
  EXPECT_EQ(Pattern()->text(), "%artist% - %title%%artist% - %title%");
  // Undo takes back only the second paste, not both.
  Trigger("N28");  // undo the last paste
  EXPECT_EQ(Pattern()->text(), "%artist% - %title%");

  Pattern()->setCursorPosition(1);
  Trigger("N30");  // no selection, no deletion
  EXPECT_EQ(Pattern()->text(), "%artist% - %title%");

  Pattern()->setSelection(0, 8);
  Trigger("N23");  // cut
  EXPECT_EQ(Pattern()->text(), " - %title%");
  EXPECT_EQ(QApplication::clipboard()->text(), "%artist%");
  EXPECT_EQ(Preview(), " - Заголовок.mp3");

  // The clear button is reached as an action named eTargetFileNameButton; it empties the pattern,
  // and the preview drops back to the bare extension.
  Trigger("eTargetFileNameButton");
  EXPECT_EQ(Pattern()->text(), "");
  EXPECT_EQ(Preview(), ".mp3");
}

}  // namespace
