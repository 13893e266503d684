/*
 * Checks the main form built by the FormTest fixture against a fixed description of how it starts
 * and behaves. It covers control captions, icons and check states, list columns, menu contents and
 * shortcuts, and which drop-down buttons open which menus. It also covers Enter and Tab handling,
 * message boxes, layout stability under long texts, and the remembered window size. Most tests
 * drive the form through the fixture's Child, Item, Trigger and ShowForm helpers, then read the
 * result back from widgets or from the fixture's Services object. Two tests need no form: one
 * checks the PvIcon table for blank or repeated drawings, the other checks that TPvApplication
 * passes an exception escaping event dispatch to its error report.
 */
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include "FormFixture.h"
#include "app/PvApplication.h"
#include "app/PvIcons.h"
#include "app/PvSpeedButton.h"

namespace {

// Reads the visible text of whichever of four widget kinds AWidget is, so one table can compare
// group titles, button captions, labels and edit contents alike. Any other kind yields a marker
// string that matches no entry in the tables below, so the failure message names the unexpected
// widget kind instead of an empty text.
QString TextOf(QWidget* AWidget) {
  if (auto* Group = qobject_cast<QGroupBox*>(AWidget)) return Group->title();
  if (auto* Button = qobject_cast<QAbstractButton*>(AWidget)) return Button->text();
  if (auto* Label = qobject_cast<QLabel*>(AWidget)) return Label->text();
  if (auto* Edit = qobject_cast<QLineEdit*>(AWidget)) return Edit->text();
  return QStringLiteral("<no text>");
}

// Compares icons by cache key, not by pixels. A negative index demands no icon at all. Any other
// index passes only if the icon shares its cache key with what PvIcon returns for that index, so
// repeated PvIcon calls for one index must hand out the same icon data.
bool SameIcon(const QIcon& AIcon, int AImageIndex) {
  return AImageIndex < 0 ? AIcon.isNull() : AIcon.cacheKey() == PvIcon(AImageIndex).cacheKey();
}

// Table-driven check of the form as first built: every named child must exist and show exactly the
// listed text, and buttons given an icon index must carry that icon.
TEST_F(FormTest, StartsWithTheDesignsCaptionsAndStates) {
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Parvolin 1.2"));
  EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Parvolin"));

  const struct {
    const char* Name;
    const char* Text;
    int Icon;  // -1: none
  } Controls[] = {
      {"sGroupBox2", "Список файлов (0)", -1},
      {"sGroupBox4", "Конечный файл", -1},
      {"eTargetFileName", "%artist% - %title%", -1},
      {"eTargetFileNameLabel", "Имя файла:", -1},
      {"chRemoveSpaces", "Заменять пробелы на:", -1},
      {"eSpacesReplaceText", "_", -1},
      {"sSpeedButton9", "Default", -1},
      {"pPreview", "Исполнитель - Заголовок.mp3", -1},
      {"sGroupBox1", "ID3v2", -1},
      {"Edit1Label", "Исполнитель:", -1},
      {"Edit2Label", "Название:", -1},
      {"Edit3Label", "Альбом:", -1},
      {"Edit1", "", -1},
      {"Edit2", "", -1},
      {"Edit3", "", -1},
      {"sBitBtn1", "Автозаполнение", iiTextCaret},
      {"sBitBtn4", "Сохранить изменения", iiFloppy},
      {"sGroupBox3", "Установки", -1},
      {"sCheckBox1", "Читать ID3 теги при добавлении файла в список", -1},
      {"CheckBox1", "Выйти из программы по окончании", -1},
      {"sGroupBox5", "Статус", -1},
      {"sLabel1", "Выберите файлы для переименовывания", -1},
      {"sSpeedButton2", "Добавить", iiPlus},
      {"sSpeedButton3", "Удалить", iiMinus},
      {"sSpeedButton4", "Воспроизвести в системе", iiPlay},
      {"sSpeedButton1", "Инструменты", iiGear},
      {"sSpeedButton5", "", iiKeepCase},
      {"sSpeedButton6", "", iiKeepCase},
      {"sSpeedButton7", "", iiKeepCase},
      {"sSpeedButton8", "", iiKeepCase},
      {"Button2", "Старт", -1},
  };
  for (const auto& Control : Controls) {
    QWidget* Widget = Child(Control.Name);
    // A missing child ends the test at once rather than piling up text mismatches for it.
    ASSERT_NE(Widget, nullptr);
    // The object name is streamed into the failure, since every mismatch in the loop otherwise
    // points at the same line.
    EXPECT_EQ(TextOf(Widget), QString::fromUtf8(Control.Text)) << Control.Name;
    // Only entries with a non-negative index are checked for an icon; entries with -1 are not
    // checked for its absence here, unlike the menu items in the next test.
    if (auto* Button = qobject_cast<QAbstractButton*>(Widget); Button && Control.Icon >= 0) {
      EXPECT_TRUE(SameIcon(Button->icon(), Control.Icon)) << Control.Name;
    }
  }

  EXPECT_TRUE(Child<QCheckBox>("sCheckBox1")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>("chRemoveSpaces")->isChecked());
  // chAddSubFolders is a menu action, so it is found through Item rather than Child; it must be
  // checkable and start checked.
  EXPECT_TRUE(Item("chAddSubFolders")->isCheckable());
  EXPECT_TRUE(Item("chAddSubFolders")->isChecked());
  // The case button exposes its mode through ImageIndex, and iiKeepCase is the starting mode,
  // matching the icon the table expects for it.
  EXPECT_EQ(Child<TPvSpeedButton>("sSpeedButton8")->ImageIndex(), iiKeepCase);
  EXPECT_TRUE(Child<QToolButton>("sSpeedButton9")->isCheckable());
  // The placeholder equals the starting pattern, so an emptied edit still shows the default
  // pattern as a hint.
  EXPECT_EQ(Child<QLineEdit>("eTargetFileName")->placeholderText(), "%artist% - %title%");
  EXPECT_TRUE(SameIcon(Item("eTargetFileNameButton")->icon(), iiBroom));
  // A fresh gauge sits at zero and formats its text as a percentage, giving "0%".
  EXPECT_EQ(Child<QProgressBar>("sGauge1")->value(), 0);
  EXPECT_EQ(Child<QProgressBar>("sGauge1")->text(), "0%");
  EXPECT_TRUE(Child<QPushButton>("Button2")->isDefault());
  EXPECT_TRUE(Child<QPushButton>("Button2")->font().bold());

  // Column headers and widths are compared exactly, in pixels, so any change to the list's
  // starting layout has to be mirrored in these two arrays.
  QTreeWidget* L = List();
  EXPECT_EQ(L->columnCount(), 5);
  const QStringList Headers{"Файл", "Исполнитель", "Название", "Альбом", "Новое имя"};
  const int Widths[] = {240, 100, 120, 120, 260};
  for (int I = 0; I < 5; ++I) {
    EXPECT_EQ(L->headerItem()->text(I), Headers[I]);
    EXPECT_EQ(L->columnWidth(I), Widths[I]);
  }
  EXPECT_EQ(L->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(L->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(L->header()->sectionsClickable());  // sorts
  // Headers react to clicks, yet no sort arrow is shown.
  EXPECT_FALSE(L->header()->isSortIndicatorShown());
  EXPECT_EQ(L->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Walks each popup menu in order, comparing every action's object name, separator status, caption,
// icon and shortcut. Positions matter: inserting an item anywhere shifts every later comparison in
// that menu.
TEST_F(FormTest, MenusShowExactCaptionsIconsAndShortcuts) {
  struct TItem {
    const char* Name;
    const char* Caption;  // nullptr: separator
    // Icon index for SameIcon; -1 requires the action to have no icon at all.
    int Icon;
    // Compared with the text of QKeySequence::toString, so it must use that spelling, such as
    // "Shift+Del"; an empty string means no shortcut.
    const char* Shortcut;
  };
  const struct {
    const char* Menu;
    std::vector<TItem> Items;
  } Menus[] = {
      {"PopupMenu1",
       {{"Undo1", "Отменить переименование", -1, "Ctrl+Z"},
        {"N37", nullptr, -1, ""},
        {"N1", "Добавить пункт в контекстное меню файлового менеджера", 2, ""},
        {"N2", "Удалить пункт из контекстного меню файлового менеджера", 1, ""},
        {"N4", nullptr, -1, ""},
        {"N5", "Перейти на домашнюю страницу программы", 14, ""},
        {"N13", "Рингтоны, реалтоны, нарезки", 18, ""},
        {"N15", nullptr, -1, ""},
        {"N8", "О программе", 7, ""}}},
      {"PopupMenu2",
       {{"play1", "Воспроизвести в системе", 16, ""},
        {"ID31", "Редактировать ID3", 17, ""},
        {"N16", nullptr, -1, ""},
        {"Add1", "Добавить файлы...", 10, "Ins"},
        {"Del1", "Удалить", 9, "Del"},
        {"N11", nullptr, -1, ""},
        {"N6", "Открыть папку с этим файлом", 5, ""},
        {"Del2", "Удалить файл с диска", 3, "Shift+Del"},
        {"N14", nullptr, -1, ""},
        {"Clear1", "Очистить список", 11, ""},
        {"N7", nullptr, -1, ""},
        {"N12", "Свойства файла...", 15, ""},
        {"FixEncoding1", "Исправить кодировку тегов…", -1, ""},
        {"FillFromNames1", "Заполнить теги из имён…", -1, ""}}},
      {"PopupMenuDel",
       {{"N9", "Удалить из списка", 4, "Del"},
        {"N10", "Удалить файл с диска", 3, "Shift+Del"},
        {"N3", nullptr, -1, ""},
        {"N17", "Очистить список", 11, ""}}},
      {"pmAdd",
       {{"N21", "Файлы...", 10, "Ins"},
        {"N35", "Папку...", 26, "Shift+Ins"},
        {"N36", nullptr, -1, ""},
        {"chAddSubFolders", "Добавлять подпапки", -1, ""}}},
      {"pmCase",
       {{"N22", "Все Слова С Большой Буквы", 22, ""},
        {"N19", "ВЕРХНИЙ РЕГИСТР", 21, ""},
        {"N20", "нижний регистр", 20, ""},
        {"N18", nullptr, -1, ""},
        {"T1", "Translit", -1, ""},
        {"D1", "DeTranslit", -1, ""}}},
      {"pmCase2",
       {{"MenuItem1", "Все Слова С Большой Буквы", 22, ""},
        {"MenuItem2", "ВЕРХНИЙ РЕГИСТР", 21, ""},
        {"MenuItem3", "нижний регистр", 20, ""},
        {"MenuItem4", nullptr, -1, ""},
        {"MenuItem5", "Не изменять", 23, ""}}},
      {"pmTargetFileNameEdit",
       {{"N31", "Переменные", 25, ""},
        {"N34", "Шаблоны", 24, ""},
        {"N32", nullptr, -1, ""},
        {"N28", "Отменить", -1, ""},
        {"N29", nullptr, -1, ""},
        {"N23", "Вырезать", -1, ""},
        {"N24", "Копировать", -1, ""},
        {"N25", "Вставить", -1, ""},
        {"N30", "Удалить", -1, ""},
        {"N26", nullptr, -1, ""},
        {"N27", "Выделить все", -1, ""}}},
      {"N31Menu",
       {{"N33", "%artist% - Исполнитель", -1, ""},
        {"artist1", "%title% - Заголовок", -1, ""},
        {"artist2", "%album% - Альбом", -1, ""},
        {"artist3", "%year% - Год", -1, ""},
        {"artist4", "%index% - Индекс списка", -1, ""},
        {"VarTrack", "%track% - Номер дорожки", -1, ""},
        {"VarDisc", "%disc% - Номер диска", -1, ""},
        {"VarAlbumArtist", "%albumartist% - Исполнитель альбома", -1, ""},
        {"VarGenre", "%genre% - Жанр", -1, ""},
        {"VarFileName", "%filename% - Имя файла", -1, ""}}},
      {"N34Menu",
       {{"artisttitle1", "Исполнитель - Название: %artist% - %title%", -1, ""},
        {"artisttitlealbum1", "Исполнитель - Название (Альбом): %artist% - %title% (%album%)", -1,
         ""},
        {"artisttitlealbum2",
         "Исполнитель - Название (Альбом) [Год]: %artist% - %title% (%album%) [%year%]", -1, ""},
        {"artisttitle2", "№. Исполнитель - Название: %index%. %artist% - %title%", -1, ""},
        {"title1", "Название: %title%", -1, ""},
        {"TemplateTrack", "№. Исполнитель - Название: %track%. %artist% - %title%", -1, ""},
        {"TemplateFolders", "Исполнитель/Альбом/№. Название: %artist%/%album%/%track%. %title%", -1, ""}}},
  };
  for (const auto& Menu : Menus) {
    auto* M = Child<QMenu>(Menu.Menu);
    ASSERT_NE(M, nullptr);
    const QList<QAction*> Actions = M->actions();
    // The counts must agree before indexing, so Actions[I] below never runs past the end of the
    // list.
    ASSERT_EQ(Actions.size(), static_cast<qsizetype>(Menu.Items.size())) << Menu.Menu;
    for (size_t I = 0; I < Menu.Items.size(); ++I) {
      const TItem& Expected = Menu.Items[I];
      QAction* Action = Actions[static_cast<qsizetype>(I)];
      // Every failure in this iteration is tagged with the expected object name.
      SCOPED_TRACE(Expected.Name);
      EXPECT_EQ(Action->objectName(), Expected.Name);
      EXPECT_EQ(Action->isSeparator(), Expected.Caption == nullptr);
      // Separators have no caption, icon or shortcut to compare.
      if (!Expected.Caption) continue;
      EXPECT_EQ(Action->text(), QString::fromUtf8(Expected.Caption));
      EXPECT_TRUE(SameIcon(Action->icon(), Expected.Icon));
      EXPECT_EQ(Action->shortcut().toString(), Expected.Shortcut);
    }
  }
  // Compared by pointer, so the menu's default action must be the very action that Item finds by
  // name.
  EXPECT_EQ(Child<QMenu>("PopupMenu2")->defaultAction(), Item("ID31"));
  EXPECT_TRUE(Item("ID31")->font().bold());
}

// InstantPopup opens the menu on any click on the button. MenuButtonPopup keeps sSpeedButton3's
// main part as a plain button and opens PopupMenuDel only from its arrow. The three buttons
// sSpeedButton5 to sSpeedButton7 all share pmCase.
TEST_F(FormTest, DropDownButtonsOpenTheirMenus) {
  const struct {
    const char* Button;
    const char* Menu;
    QToolButton::ToolButtonPopupMode Mode;
  } DropDowns[] = {
      {"sSpeedButton2", "pmAdd", QToolButton::InstantPopup},
      {"sSpeedButton3", "PopupMenuDel", QToolButton::MenuButtonPopup},
      {"sSpeedButton1", "PopupMenu1", QToolButton::InstantPopup},
      {"sSpeedButton8", "pmCase2", QToolButton::InstantPopup},
      {"sSpeedButton5", "pmCase", QToolButton::InstantPopup},
      {"sSpeedButton6", "pmCase", QToolButton::InstantPopup},
      {"sSpeedButton7", "pmCase", QToolButton::InstantPopup},
  };
  for (const auto& DropDown : DropDowns) {
    auto* Button = Child<QToolButton>(DropDown.Button);
    ASSERT_NE(Button->menu(), nullptr) << DropDown.Button;
    EXPECT_EQ(Button->menu()->objectName(), DropDown.Menu);
    EXPECT_EQ(Button->popupMode(), DropDown.Mode) << DropDown.Button;
  }
  // The play button is a plain button with no menu.
  EXPECT_EQ(Child<QToolButton>("sSpeedButton4")->menu(), nullptr);
}

// Renders each icon index at 16×16. Each drawing must have at least one pixel with non-zero alpha,
// and must differ from every earlier one, so no two indices share a drawing. The index one past
// the table must give a null icon.
TEST(PvIconsTest, EveryIndexHasItsOwnDrawing) {
  QList<QImage> Seen;
  for (int I = 0; I < iiCount; ++I) {
    // Converting to one format makes QImage equality and qAlpha work on comparable pixel data for
    // every icon.
    const QImage Image = PvIcon(I).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(Image.isNull()) << I;
    bool Drawn = false;
    // The scan stops at the first pixel with any alpha; a fully transparent image counts as blank.
    for (int Y = 0; Y < Image.height() && !Drawn; ++Y)
      for (int X = 0; X < Image.width() && !Drawn; ++X) Drawn = qAlpha(Image.pixel(X, Y)) > 0;
    EXPECT_TRUE(Drawn) << "icon " << I << " is blank";
    EXPECT_FALSE(Seen.contains(Image)) << "icon " << I << " repeats an earlier one";
    Seen << Image;
  }
  EXPECT_TRUE(PvIcon(iiCount).isNull());
}

// The form is shown first so setFocus can take effect. Return in each of the three single-line
// edits must click Button2 exactly once, giving three clicked signals in total.
TEST_F(FormTest, EnterInASingleLineEditPressesStart) {
  ShowForm();
  QSignalSpy Started(Child<QPushButton>("Button2"), &QPushButton::clicked);
  for (const char* Edit : {"eTargetFileName", "eSpacesReplaceText", "Edit1"}) {
    Child(Edit)->setFocus();
    QTest::keyClick(Child(Edit), Qt::Key_Return);
  }
  EXPECT_EQ(Started.count(), 3);
}

TEST_F(FormTest, AboutBoxStartsWithTheCaption) {
  Trigger("N8");
  ASSERT_EQ(Services.Boxes.size(), 1u);
  const auto& Box = Services.Boxes[0];
  EXPECT_EQ(Box.Title, "О программе");
  EXPECT_EQ(Box.Icon, QMessageBox::Information);
  EXPECT_TRUE(Box.Text.startsWith("Parvolin 1.2\n\n")) << Box.Text.toStdString();
  // Longer than the caption prefix alone, so the box must say more than the caption.
  EXPECT_GT(Box.Text.size(), QString("Parvolin 1.2\n\n").size());
}

// N5 and N13 must each open a different https URL. SetShellPaths then redirects the explorer entry
// into the temporary folder, where adding and removing it is observed as files.
TEST_F(FormTest, ToolsMenuOpensTheWebPagesAndReportsTheExplorerEntry) {
  Trigger("N5");
  Trigger("N13");
  ASSERT_EQ(Services.Opened.size(), 2u);
  for (const QUrl& Url : Services.Opened) EXPECT_EQ(Url.scheme(), "https");
  EXPECT_NE(Services.Opened[0], Services.Opened[1]);

  TPvShellPaths Paths;
  Paths.RegistryHive = Temp.filePath("hive").toStdString();
  Paths.ApplicationsFolder = Temp.filePath("applications").toStdString();
  // A tool name that does not exist; adding must still report success, so a missing desktop
  // database tool is not counted as a failure.
  Paths.DesktopDatabaseTool = "pv-no-such-tool";
  Form->SetShellPaths(Paths);
  // The test treats the verb as registered exactly when this file, named @ under the command key's
  // folder, exists below the hive.
  const QString Verb = Temp.filePath("hive/HKEY_CLASSES_ROOT/*/Shell/Parvolin/Command/@");

  Trigger("N1");
  EXPECT_TRUE(QFileInfo::exists(Verb));
  EXPECT_FALSE(QDir(Temp.filePath("applications")).isEmpty());
  Trigger("N2");
  EXPECT_FALSE(QFileInfo::exists(Verb));
  // Exactly two boxes, one for adding and one for removing; opening the web pages showed none.
  ASSERT_EQ(Services.Boxes.size(), 2u);
  EXPECT_EQ(Services.Boxes[0].Text, "Пункт \"Переименовать в Parvolin...\" успешно добавлен");
  EXPECT_EQ(Services.Boxes[1].Text, "Пункт \"Переименовать в Parvolin...\" удален");
  for (const auto& Box : Services.Boxes) {
    EXPECT_EQ(Box.Title, "Информация");
    EXPECT_EQ(Box.Icon, QMessageBox::Information);
  }
}

// A hive that cannot be written is an error, not the "added" message.
TEST_F(FormTest, ExplorerEntryThatCannotBeWrittenIsReportedAsAnError) {
  // The hive is pointed at the touched path instead of a new folder name. The test then expects a
  // single box, with a critical icon, whose text begins with the failure phrase, and no success
  // box.
  Touch("blocked");
  TPvShellPaths Paths;
  Paths.RegistryHive = Temp.filePath("blocked").toStdString();
  Paths.ApplicationsFolder = Temp.filePath("applications").toStdString();
  Paths.DesktopDatabaseTool = "pv-no-such-tool";
  Form->SetShellPaths(Paths);
  Trigger("N1");
  ASSERT_EQ(Services.Boxes.size(), 1u);
  EXPECT_EQ(Services.Boxes[0].Icon, QMessageBox::Critical);
  EXPECT_TRUE(Services.Boxes[0].Text.startsWith("Не удалось добавить")) << Services.Boxes[0].Text.toStdString();
}

// An exception that no handler caught still reaches the error box through event dispatch.
TEST(PvApplicationTest, EventDispatchShowsAnEscapedErrorAndGoesOn) {
  // Throws only for QEvent::User and passes every other event to QObject, so only the test's own
  // events fail.
  struct TThrower : QObject {
    bool event(QEvent* AEvent) override {
      if (AEvent->type() == QEvent::User) throw std::runtime_error("Сбой в обработчике");
      return QObject::event(AEvent);
    }
  } Thrower;
  // The static_cast relies on the test program's application object being a TPvApplication.
  auto* App = static_cast<TPvApplication*>(qApp);
  QStringList Shown;
  // The callback collects the messages instead of showing boxes. It is reset to nullptr before the
  // test ends, so no later error reaches a lambda whose captured Shown is gone.
  App->SetErrorReport([&](const QString& AMessage) { Shown << AMessage; });
  QEvent Event(QEvent::User);
  // The event is sent twice. The second delivery must still reach the handler after the first
  // exception escaped, and each one must be reported with the exception's message text.
  QCoreApplication::sendEvent(&Thrower, &Event);
  QCoreApplication::sendEvent(&Thrower, &Event);
  App->SetErrorReport(nullptr);
  EXPECT_EQ(Shown, QStringList({"Сбой в обработчике", "Сбой в обработчике"}));
}

// Long texts are shortened where they are shown and captions change in place: the window
// and its right column keep their size and place.
TEST_F(FormTest, LongTextsAndNewCaptionsMoveNothing) {
  ShowForm();
  const auto Geometry = [this] {
    return QList<QRect>{Form->geometry(), Child("sGroupBox4")->geometry(), Child("sGroupBox1")->geometry(),
                        Child("sGroupBox5")->geometry(), Child("Button2")->geometry(), Child("sSpeedButton9")->geometry()};
  };
  const QList<QRect> Before = Geometry();
  // A pattern of the artist variable followed by 300 copies of one letter, far wider than the
  // preview label.
  const QString Long = QString("%artist% - ") + QString(300, u'Ж');
  Child<QLineEdit>("eTargetFileName")->setText(Long);
  // The fixture's next answer to an open request is a single touched file whose name is 120
  // letters plus .mp3. N21 adds it, and ID31 loads its tag for the selected row, which puts the
  // long name into the group box title.
  Services.OpenAnswers = {{Touch(QString(120, u'я') + ".mp3")}};
  Trigger("N21");
  SelectRow(0);
  Trigger("ID31");
  // Three clicks take the transliteration button through all its captions. After each click,
  // processEvents lets layouts settle before all six rectangles are compared with the starting
  // ones.
  for (int I = 0; I < 3; ++I) {
    QTest::mouseClick(Child<QToolButton>("sSpeedButton9"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Geometry(), Before) << Child<QToolButton>("sSpeedButton9")->text().toStdString();
  }
  EXPECT_TRUE(Child<QLabel>("pPreview")->text().startsWith("Исполнитель - ЖЖЖ"));
  EXPECT_TRUE(Child<QGroupBox>("sGroupBox1")->title().startsWith("ID3v2: яяя"));
  // The long file name is cut with an ellipsis inside the title rather than widening the box.
  EXPECT_TRUE(Child<QGroupBox>("sGroupBox1")->title().contains(u'…'));
}

// The window's size and the list's column widths come back at the next start.
TEST_F(FormTest, SizeAndColumnWidthsAreRemembered) {
  ShowForm();
  Form->resize(1000, 600);
  List()->setColumnWidth(0, 333);
  List()->setColumnWidth(2, 77);
  // Closing is expected to store the size and widths. MakeForm({}) then builds a fresh form that
  // must read them back once shown.
  Form->close();
  MakeForm({});
  ShowForm();
  EXPECT_EQ(Form->size(), QSize(1000, 600));
  EXPECT_EQ(List()->columnWidth(0), 333);
  EXPECT_EQ(List()->columnWidth(2), 77);
}

// Every control is reached by Tab, in the order the window reads: the list side first.
TEST_F(FormTest, TabReachesEveryControlInOrder) {
  ShowForm();
  List()->setFocus();
  QStringList Seen{QApplication::focusWidget()->objectName()};
  // 20 presses for 21 expected names: the last Tab must wrap back to the list, proving the chain
  // is closed.
  for (int I = 0; I < 20; ++I) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Seen << QApplication::focusWidget()->objectName();
  }
  // Fill-in, Save and «Стоп» are off: nothing is loaded and nothing runs.
  EXPECT_EQ(Seen, QStringList({"sListView1", "sSpeedButton2", "sSpeedButton3", "sSpeedButton4",
                               "sSpeedButton1", "eTargetFileName", "sSpeedButton8", "chRemoveSpaces",
                               "eSpacesReplaceText", "sSpeedButton9", "Edit1", "sSpeedButton5", "Edit2",
                               "sSpeedButton6", "Edit3", "sSpeedButton7", "sCheckBox1", "CheckBox1",
                               "cbCodePage", "Button2", "sListView1"}));
}

}  // namespace
