// The window's design: controls, their initial state, layouts, menus and handler wiring.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/MainForm.h"
#include "app/PvElidedLabel.h"
#include "app/PvIcons.h"
#include "app/PvSettings.h"
#include "app/PvSpeedButton.h"
#include "app/PvTexts.h"
#include "id3/PvId3Tag.h"

namespace {

// Gives a new widget its design name and returns it with its own type, so that one expression can
// create, name and assign a control. For example, the call for Edit1 still yields a QLineEdit*.
template <class TWidget>
TWidget* Named(TWidget* AWidget, const char* AName) {
  AWidget->setObjectName(QString::fromLatin1(AName));
  return AWidget;
}

// Every group box is named and captioned in one call; the parent passed is the form, which owns
// it.
QGroupBox* NewGroup(const char* AName, const QString& ACaption, QWidget* AParent) {
  return Named(new QGroupBox(ACaption, AParent), AName);
}

// An edit with the label bound to its left.
QLineEdit* NewLabeledEdit(const char* AName, const QString& ALabel, QGridLayout* AGrid, int ARow,
                          QWidget* AParent) {
  // The label's object name is the edit's name plus "Label", so "Edit1" gives "Edit1Label". The
  // temporary std::string lives to the end of the full expression, so its c_str is still valid
  // while Named copies it.
  auto* Edit = Named(new QLineEdit(AParent), AName);
  auto* Label = Named(new QLabel(ALabel, AParent), (std::string(AName) + "Label").c_str());
  // Binds the label to the edit, so a mnemonic in the label's text moves the focus to the edit.
  Label->setBuddy(Edit);
  // The label goes in column 0 and the edit in column 1. Column 2 stays free: the callers put a
  // speed button there in the same row.
  AGrid->addWidget(Label, ARow, 0, Qt::AlignRight);
  AGrid->addWidget(Edit, ARow, 1);
  return Edit;
}

QPushButton* NewBitBtn(const char* AName, const QString& ACaption, int AImageIndex,
                       QWidget* AParent) {
  // The icon comes from the shared image list by index, as the menu items get theirs.
  auto* Button = Named(new QPushButton(PvIcon(AImageIndex), ACaption, AParent), AName);
  Button->setAutoDefault(true);  // Enter on a focused button presses that button
  return Button;
}

}  // namespace

// The order of steps matters. CreateMenus adds actions to sListView1 and menus to the speed
// buttons, so the controls must exist first. Wiring and the tab order need both controls and
// menus. resize comes before RestoreSettings so that a saved geometry replaces the default size.
TForm1::TForm1(TPvUiServices& AServices, const QStringList& AArguments, QWidget* AParent)
    : QWidget(AParent), FServices(AServices), FArguments(AArguments) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(PvTexts::Caption);
  // Without this the form gets no drag and drop events, and dropped files never reach dropEvent.
  setAcceptDrops(true);
  CreateTagComponent();
  CreateControls();
  CreateMenus();
  WireHandlers();
  SetKeyboardOrder();
  resize(860, 421);
  RestoreSettings();
}

// Tab goes down the list side, then down the right column; the tooltips name the keys.
void TForm1::SetKeyboardOrder() {
  // The 23 controls in tab order. Every entry must already be built, since setTabOrder is given
  // each pointer as it stands.
  QWidget* const Order[] = {sListView1,     sSpeedButton2, sSpeedButton3,      sSpeedButton4,
                            sSpeedButton1,  eTargetFileName, sSpeedButton8,    chRemoveSpaces,
                            eSpacesReplaceText, sSpeedButton9, Edit1,          sSpeedButton5,
                            Edit2,          sSpeedButton6, Edit3,              sSpeedButton7,
                            sBitBtn1,       sBitBtn4,      sCheckBox1,         CheckBox1,
                            cbCodePage,     btnStop,       Button2};
  // The loop starts at 1 and links each control to the one before it, so 23 controls make 22
  // links.
  for (size_t I = 1; I < std::size(Order); ++I)
    setTabOrder(Order[I - 1], Order[I]);
  // The keys named here are the shortcuts that CreateMenus puts on the list's actions: Insert,
  // Shift+Insert, Delete and Shift+Delete.
  sSpeedButton2->setToolTip(QStringLiteral("Добавить файлы (Insert) или папку (Shift+Insert)"));
  sSpeedButton3->setToolTip(
      QStringLiteral("Удалить выбранные строки из списка (Delete); удалить файлы с диска: Shift+Delete"));
  Button2->setToolTip(QStringLiteral("Переименовать файлы списка в показанном порядке (Enter)"));
}

// The window's size and place and the list's column widths as the user left them.
void TForm1::RestoreSettings() {
  // On the first run the keys hold nothing. restoreGeometry and restoreState then reject the empty
  // data and keep the 860×421 size and the default column widths.
  QSettings Settings = PvSettingsFile();
  restoreGeometry(Settings.value(PvSettingsKey::WindowGeometry).toByteArray());
  sListView1->header()->restoreState(Settings.value(PvSettingsKey::ListColumns).toByteArray());
}

// Writes the same two keys that RestoreSettings reads, so the two must stay in step.
void TForm1::SaveSettings() const {
  QSettings Settings = PvSettingsFile();
  Settings.setValue(PvSettingsKey::WindowGeometry, saveGeometry());
  Settings.setValue(PvSettingsKey::ListColumns, sListView1->header()->saveState());
}

void TForm1::CreateControls() {
  // The right column keeps one width, whatever its texts say, so the window never moves.
  FRightColumn = new QWidget(this);
  auto* Right = new QVBoxLayout(FRightColumn);
  Right->setContentsMargins(0, 0, 0, 0);
  Right->addWidget(CreateTargetGroup());
  Right->addWidget(CreateTagEditorGroup());
  Right->addWidget(CreateOptionsGroup());
  Right->addStretch(1);
  auto* StatusRow = new QHBoxLayout;
  StatusRow->addWidget(CreateStatusGroup(), 1);
  // The start button is built here rather than in a helper, because it sits beside the status
  // group and is aligned to its bottom.
  Button2 = Named(new QPushButton(QStringLiteral("Старт"), this), "Button2");
  QFont StartFont = Button2->font();
  StartFont.setBold(true);
  StartFont.setPixelSize(15);
  Button2->setFont(StartFont);
  // A fixed 65×65 square, so its bold 15-pixel caption never resizes the status row.
  Button2->setFixedSize(65, 65);
  Button2->setDefault(true);
  StatusRow->addWidget(Button2, 0, Qt::AlignBottom);
  Right->addLayout(StatusRow);
  // This is measured after every child of the column is added, so the hint includes them all. A
  // hint of 320 gives 339; a hint of 360 gives 360.
  FRightColumn->setFixedWidth(std::max(339, Right->sizeHint().width()));

  // Stretch 1 lets the list take the column's spare height, while the button bar keeps its own.
  auto* Left = new QVBoxLayout;
  Left->addWidget(CreateFileList(), 1);
  Left->addWidget(CreateButtonBar());

  // The list side has stretch 1 and the right column 0, so widening the window widens only the
  // list.
  auto* Main = new QHBoxLayout(this);
  Main->setContentsMargins(8, 8, 6, 6);
  Main->addLayout(Left, 1);
  Main->addWidget(FRightColumn, 0);
}

QWidget* TForm1::CreateFileList() {
  // The caption carries the row count, 0 while the list is empty.
  sGroupBox2 = NewGroup("sGroupBox2", PvTexts::FileListCaption.arg(0), this);
  sListView1 = Named(new QTreeWidget(sGroupBox2), "sListView1");
  // The columns come from TListColumn: lcCount is 5, matching the five header labels and the five
  // widths.
  sListView1->setColumnCount(lcCount);
  sListView1->setHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Исполнитель"),
                               QStringLiteral("Название"), QStringLiteral("Альбом"),
                               QStringLiteral("Новое имя")});
  const int Widths[] = {240, 100, 120, 120, 260};
  // Adding a column to TListColumn without giving it a width stops the build here.
  static_assert(std::size(Widths) == lcCount);
  for (int I = 0; I < lcCount; ++I) sListView1->setColumnWidth(I, Widths[I]);
  // A header click sorts the rows once (the run goes in the order shown); rows added later go
  // to the end.
  sListView1->header()->setSectionsClickable(true);
  sListView1->header()->setSortIndicatorShown(false);
  // The file's name is the end of its path: a narrow column cuts the folders, not the name.
  sListView1->setItemDelegateForColumn(0, new TPvElideLeftDelegate(sListView1));
  // The rows are flat, with no children, so no branch decoration is drawn.
  sListView1->setRootIsDecorated(false);
  sListView1->setUniformRowHeights(true);
  sListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  sListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Row texts change only through code (tag reads, the editor, the plan), never by editing in
  // place.
  sListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sListView1->setIconSize(QSize(16, 16));
  // The list only emits customContextMenuRequested, which lets a handler choose and show the menu
  // itself.
  sListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The selection keeps its colour while another control has the focus. The background is
  // the desktop's (white on a light one): a fixed white under a dark palette's light text
  // would leave the rows unreadable.
  QPalette Palette = sListView1->palette();
  // Copies the active selection colours into the inactive group. Only these two roles are touched,
  // so the background stays the desktop's.
  for (const auto Role : {QPalette::Highlight, QPalette::HighlightedText})
    Palette.setColor(QPalette::Inactive, Role, Palette.color(QPalette::Active, Role));
  sListView1->setPalette(Palette);
  auto* Layout = new QVBoxLayout(sGroupBox2);
  Layout->setContentsMargins(4, 4, 4, 4);
  Layout->addWidget(sListView1);
  return sGroupBox2;
}

QWidget* TForm1::CreateTargetGroup() {
  sGroupBox4 = NewGroup("sGroupBox4", QStringLiteral("Конечный файл"), this);
  auto* Grid = new QGridLayout(sGroupBox4);
  eTargetFileName = NewLabeledEdit("eTargetFileName", QStringLiteral("Имя файла:"), Grid, 0,
                                   sGroupBox4);
  // The default pattern, also used as the placeholder, so an emptied edit still shows the pattern
  // form.
  eTargetFileName->setText(QStringLiteral("%artist% - %title%"));
  eTargetFileName->setPlaceholderText(QStringLiteral("%artist% - %title%"));
  eTargetFileName->setContextMenuPolicy(Qt::CustomContextMenu);
  // A trailing button inside the edit, drawn with the broom icon; eTargetFileNameButtonClick is
  // named as its handler.
  eTargetFileNameButton =
      eTargetFileName->addAction(PvIcon(iiBroom), QLineEdit::TrailingPosition);
  eTargetFileNameButton->setObjectName(QStringLiteral("eTargetFileNameButton"));
  // Sits in column 2 of the edit's row; CreateMenus gives it pmCase2 as its drop-down.
  sSpeedButton8 = new TPvSpeedButton("sSpeedButton8", QString(), iiKeepCase, sGroupBox4);
  sSpeedButton8->setFixedWidth(45);
  Grid->addWidget(sSpeedButton8, 0, 2);

  chRemoveSpaces = Named(new QCheckBox(QStringLiteral("Заменять пробелы на:"), sGroupBox4),
                         "chRemoveSpaces");
  // Spaces are replaced by "_" unless the user types another text; the checkbox decides whether it
  // applies.
  eSpacesReplaceText = Named(new QLineEdit(QStringLiteral("_"), sGroupBox4), "eSpacesReplaceText");
  eSpacesReplaceText->setFixedWidth(36);
  auto* Spaces = new QHBoxLayout;
  Spaces->addWidget(chRemoveSpaces);
  Spaces->addWidget(eSpacesReplaceText);
  Spaces->addStretch(1);
  Grid->addLayout(Spaces, 1, 1);
  sSpeedButton9 = new TPvSpeedButton("sSpeedButton9", QStringLiteral("Default"), -1, sGroupBox4);
  sSpeedButton9->setCheckable(true);
  // As wide as its widest caption, so that a new caption moves nothing.
  int TranslitWidth = 58;
  // Tries each caption in turn and keeps the widest size hint, never less than 58. The caption is
  // then set back to "Default".
  for (const char* Caption : {"Default", "Translit", "DeTranslit"}) {
    sSpeedButton9->setText(QString::fromLatin1(Caption));
    TranslitWidth = std::max(TranslitWidth, sSpeedButton9->sizeHint().width());
  }
  sSpeedButton9->setText(QStringLiteral("Default"));
  sSpeedButton9->setFixedWidth(TranslitWidth);
  Grid->addWidget(sSpeedButton9, 1, 2);

  // The preview spans all three columns of row 2; the initial text is only a sample until a plan
  // is shown.
  pPreview = Named(new TPvElidedLabel(QStringLiteral("Исполнитель - Заголовок.mp3"), sGroupBox4),
                   "pPreview");
  pPreview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  pPreview->setAlignment(Qt::AlignCenter);
  pPreview->setMinimumHeight(24);
  Grid->addWidget(pPreview, 2, 0, 1, 3);
  return sGroupBox4;
}

QWidget* TForm1::CreateTagEditorGroup() {
  sGroupBox1 = NewGroup("sGroupBox1", QStringLiteral("ID3v2"), this);
  auto* Grid = new QGridLayout(sGroupBox1);
  // The design names of the editor's three rows: edit, label and case button.
  const struct {
    const char* Edit;
    const char* Label;
    const char* Button;
  } Rows[] = {{"Edit1", "Исполнитель:", "sSpeedButton5"},
              {"Edit2", "Название:", "sSpeedButton6"},
              {"Edit3", "Альбом:", "sSpeedButton7"}};
  // Pointers to the member pointers, so the loop below assigns Edit1..Edit3 and sSpeedButton5..7
  // themselves.
  QLineEdit** Edits[] = {&Edit1, &Edit2, &Edit3};
  TPvSpeedButton** Buttons[] = {&sSpeedButton5, &sSpeedButton6, &sSpeedButton7};
  for (int I = 0; I < 3; ++I) {
    *Edits[I] = NewLabeledEdit(Rows[I].Edit, QString::fromUtf8(Rows[I].Label), Grid, I, sGroupBox1);
    // Black on white whatever the desktop's colours: the fill-in's preview shows in grey.
    QPalette Palette = (*Edits[I])->palette();
    Palette.setColor(QPalette::Base, Qt::white);
    Palette.setColor(QPalette::Text, Qt::black);
    (*Edits[I])->setPalette(Palette);
    *Buttons[I] = new TPvSpeedButton(Rows[I].Button, QString(), iiKeepCase, sGroupBox1);
    (*Buttons[I])->setFixedWidth(45);
    Grid->addWidget(*Buttons[I], I, 2);
  }
  sBitBtn1 = NewBitBtn("sBitBtn1", QStringLiteral("Автозаполнение"), iiTextCaret, sGroupBox1);
  sBitBtn4 = NewBitBtn("sBitBtn4", QStringLiteral("Сохранить изменения"), iiFloppy, sGroupBox1);
  // Autofill and save stay off until a file is loaded into the editor.
  for (QPushButton* Button : {sBitBtn1, sBitBtn4}) Button->setEnabled(false);  // nothing loaded
  // The loaded file's cover, as small as the buttons beside it: it moves nothing.
  imgCover = Named(new QLabel(sGroupBox1), "imgCover");
  // The cover is a square whose side is the save button's height, so showing a picture changes no
  // row height.
  imgCover->setFixedSize(sBitBtn4->sizeHint().height(), sBitBtn4->sizeHint().height());
  imgCover->setAlignment(Qt::AlignCenter);
  auto* Buttons2 = new QHBoxLayout;
  Buttons2->addWidget(sBitBtn1);
  Buttons2->addStretch(1);
  Buttons2->addWidget(imgCover);
  Buttons2->addStretch(1);
  Buttons2->addWidget(sBitBtn4);
  // The stretch on each side of the cover keeps it centred between the two buttons in row 3.
  Grid->addLayout(Buttons2, 3, 0, 1, 3);
  return sGroupBox1;
}

QWidget* TForm1::CreateOptionsGroup() {
  sGroupBox3 = NewGroup("sGroupBox3", QStringLiteral("Установки"), this);
  sCheckBox1 = Named(new QCheckBox(QStringLiteral("Читать ID3 теги при добавлении файла в список"),
                                   sGroupBox3),
                     "sCheckBox1");
  // Tags are read on adding unless the user clears this.
  sCheckBox1->setChecked(true);
  CheckBox1 = Named(new QCheckBox(QStringLiteral("Выйти из программы по окончании"), sGroupBox3),
                    "CheckBox1");
  auto* Layout = new QVBoxLayout(sGroupBox3);
  Layout->addWidget(sCheckBox1);
  Layout->addWidget(CheckBox1);
  // The code page combo box joins this group; CreateCodePageChoice sets it to the remembered page.
  Layout->addWidget(CreateCodePageChoice(sGroupBox3));
  return sGroupBox3;
}

QWidget* TForm1::CreateStatusGroup() {
  sGroupBox5 = NewGroup("sGroupBox5", QStringLiteral("Статус"), this);
  sLabel1 = Named(new TPvElidedLabel(PvTexts::StatusInitial, sGroupBox5),
                  "sLabel1");
  sGauge1 = Named(new QProgressBar(sGroupBox5), "sGauge1");
  // The bar's range is 0..100, and "%p%" shows that value as a percentage.
  sGauge1->setRange(0, 100);
  sGauge1->setValue(0);
  sGauge1->setFormat(QStringLiteral("%p%"));
  sGauge1->setAlignment(Qt::AlignCenter);
  btnStop = Named(new QPushButton(QStringLiteral("Стоп"), sGroupBox5), "btnStop");
  // Esc presses Stop. The button stays off until a long command enters the busy state.
  btnStop->setShortcut(Qt::Key_Escape);
  btnStop->setToolTip(QStringLiteral("Остановить после текущего файла (Esc)"));
  btnStop->setEnabled(false);
  auto* Progress = new QHBoxLayout;
  Progress->addWidget(sGauge1, 1);
  Progress->addWidget(btnStop);
  auto* Layout = new QVBoxLayout(sGroupBox5);
  Layout->addWidget(sLabel1);
  Layout->addLayout(Progress);
  return sGroupBox5;
}

QWidget* TForm1::CreateButtonBar() {
  auto* Bar = new QWidget(this);
  sSpeedButton2 = new TPvSpeedButton("sSpeedButton2", QStringLiteral("Добавить"), iiPlus, Bar);
  sSpeedButton3 = new TPvSpeedButton("sSpeedButton3", QStringLiteral("Удалить"), iiMinus, Bar);
  sSpeedButton4 = new TPvSpeedButton("sSpeedButton4", QStringLiteral("Воспроизвести в системе"),
                                     iiPlay, Bar);
  sSpeedButton1 = new TPvSpeedButton("sSpeedButton1", QStringLiteral("Инструменты"), iiGear, Bar);
  auto* Layout = new QHBoxLayout(Bar);
  Layout->setContentsMargins(0, 0, 0, 0);
  // The list is of QToolButton*, so this compiles only while TPvSpeedButton derives from
  // QToolButton.
  for (QToolButton* Button : {sSpeedButton2, sSpeedButton3, sSpeedButton4, sSpeedButton1}) {
    Button->setMinimumHeight(25);
    Layout->addWidget(Button);
  }
  Layout->addStretch(1);
  return Bar;
}

QMenu* TForm1::NewMenu(const char* AName) {
  // Parented to the form, so each menu is deleted with it.
  auto* Menu = Named(new QMenu(this), AName);
  // Captions are shown, and parsed, exactly as written.
  Menu->setSeparatorsCollapsible(false);
  return Menu;
}

QAction* TForm1::NewItem(QMenu* AMenu, const char* AName, const QString& ACaption,
                         int AImageIndex, const QKeySequence& AShortcut) {
  // A copy is taken because replace changes the string in place and ACaption is const.
  QString Caption = ACaption;
  // Doubles every '&' so Qt shows it as a character, not as a mnemonic: "R&B" becomes "R&&B" and
  // displays as "R&B".
  auto* Item = Named(new QAction(Caption.replace(u'&', QStringLiteral("&&")), AMenu), AName);
  // The index is stored even when it is -1, so every item carries it as a property.
  Item->setProperty("imageIndex", AImageIndex);
  if (AImageIndex >= 0) Item->setIcon(PvIcon(AImageIndex));
  if (!AShortcut.isEmpty()) {
    Item->setShortcut(AShortcut);
    // Shortcuts work where the item is added as well: the file list takes those it needs.
    Item->setShortcutContext(Qt::WidgetShortcut);
  }
  AMenu->addAction(Item);
  return Item;
}

void TForm1::NewSeparator(QMenu* AMenu, const char* AName) {
  // addSeparator returns the separator's action, which gets the design name like every other item.
  AMenu->addSeparator()->setObjectName(QString::fromLatin1(AName));
}

void TForm1::CreateMenus() {
  // Insert, Delete and Shift+Delete are each given to two items. They do not clash, since only one
  // item per key is added to the list.
  const QKeySequence Insert(Qt::Key_Insert), Delete(Qt::Key_Delete);
  const QKeySequence ShiftInsert(Qt::SHIFT | Qt::Key_Insert), ShiftDelete(Qt::SHIFT | Qt::Key_Delete);

  PopupMenu1 = NewMenu("PopupMenu1");
  // Kept so it can also be added to the list, which makes Ctrl+Z act there.
  QAction* Undo1 = NewItem(PopupMenu1, "Undo1", QStringLiteral("Отменить переименование"), -1,
                           QKeySequence(Qt::CTRL | Qt::Key_Z));
  NewSeparator(PopupMenu1, "N37");
  NewItem(PopupMenu1, "N1", QStringLiteral("Добавить пункт в контекстное меню файлового менеджера"),
          iiGearAdd);
  NewItem(PopupMenu1, "N2", QStringLiteral("Удалить пункт из контекстного меню файлового менеджера"),
          iiGearRemove);
  NewSeparator(PopupMenu1, "N4");
  NewItem(PopupMenu1, "N5", QStringLiteral("Перейти на домашнюю страницу программы"), iiHouse);
  NewItem(PopupMenu1, "N13", QStringLiteral("Рингтоны, реалтоны, нарезки"), iiKeyboard);
  NewSeparator(PopupMenu1, "N15");
  NewItem(PopupMenu1, "N8", QStringLiteral("О программе"), iiInfo);

  PopupMenu2 = NewMenu("PopupMenu2");
  NewItem(PopupMenu2, "play1", QStringLiteral("Воспроизвести в системе"), iiPlay);
  QAction* ID31 = NewItem(PopupMenu2, "ID31", QStringLiteral("Редактировать ID3"), iiEditPage);
  QFont Bold = ID31->font();
  Bold.setBold(true);
  ID31->setFont(Bold);
  // The menu's default action. Its bold font is set explicitly as well.
  PopupMenu2->setDefaultAction(ID31);
  NewSeparator(PopupMenu2, "N16");
  NewItem(PopupMenu2, "Add1", QStringLiteral("Добавить файлы..."), iiPlus, Insert);
  NewItem(PopupMenu2, "Del1", QStringLiteral("Удалить"), iiMinus, Delete);
  NewSeparator(PopupMenu2, "N11");
  NewItem(PopupMenu2, "N6", QStringLiteral("Открыть папку с этим файлом"), iiFolder);
  NewItem(PopupMenu2, "Del2", QStringLiteral("Удалить файл с диска"), iiRecycleBin, ShiftDelete);
  NewSeparator(PopupMenu2, "N14");
  NewItem(PopupMenu2, "Clear1", QStringLiteral("Очистить список"), iiBroom);
  NewSeparator(PopupMenu2, "N7");
  NewItem(PopupMenu2, "N12", QStringLiteral("Свойства файла..."), iiProperties);
  NewItem(PopupMenu2, "FixEncoding1", QStringLiteral("Исправить кодировку тегов…"));
  NewItem(PopupMenu2, "FillFromNames1", QStringLiteral("Заполнить теги из имён…"));

  PopupMenuDel = NewMenu("PopupMenuDel");
  NewItem(PopupMenuDel, "N9", QStringLiteral("Удалить из списка"), iiCross, Delete);
  NewItem(PopupMenuDel, "N10", QStringLiteral("Удалить файл с диска"), iiRecycleBin, ShiftDelete);
  NewSeparator(PopupMenuDel, "N3");
  NewItem(PopupMenuDel, "N17", QStringLiteral("Очистить список"), iiBroom);

  pmAdd = NewMenu("pmAdd");
  NewItem(pmAdd, "N21", QStringLiteral("Файлы..."), iiPlus, Insert);
  QAction* N35 = NewItem(pmAdd, "N35", QStringLiteral("Папку..."), iiFolderAdd, ShiftInsert);
  NewSeparator(pmAdd, "N36");
  // Checkable and on by default. It is kept as a member, unlike the other items, so its state can
  // be read later.
  chAddSubFolders = NewItem(pmAdd, "chAddSubFolders", QStringLiteral("Добавлять подпапки"));
  chAddSubFolders->setCheckable(true);
  chAddSubFolders->setChecked(true);

  // The list's own shortcuts, and adding a folder, act while the list has the focus.
  for (QAction* Item : PopupMenu2->actions())
    if (!Item->shortcut().isEmpty()) sListView1->addAction(Item);
  // Shift+Insert and Ctrl+Z are added from their own menus. N21, N9 and N10 are not added, so
  // Add1, Del1 and Del2 take those keys.
  sListView1->addAction(N35);
  sListView1->addAction(Undo1);

  pmCase = NewMenu("pmCase");
  NewItem(pmCase, "N22", QStringLiteral("Все Слова С Большой Буквы"), iiCapitalWords);
  NewItem(pmCase, "N19", QStringLiteral("ВЕРХНИЙ РЕГИСТР"), iiUpperCase);
  NewItem(pmCase, "N20", QStringLiteral("нижний регистр"), iiLowerCase);
  NewSeparator(pmCase, "N18");
  NewItem(pmCase, "T1", QStringLiteral("Translit"));
  NewItem(pmCase, "D1", QStringLiteral("DeTranslit"));

  pmCase2 = NewMenu("pmCase2");
  NewItem(pmCase2, "MenuItem1", QStringLiteral("Все Слова С Большой Буквы"), iiCapitalWords);
  NewItem(pmCase2, "MenuItem2", QStringLiteral("ВЕРХНИЙ РЕГИСТР"), iiUpperCase);
  NewItem(pmCase2, "MenuItem3", QStringLiteral("нижний регистр"), iiLowerCase);
  NewSeparator(pmCase2, "MenuItem4");
  NewItem(pmCase2, "MenuItem5", QStringLiteral("Не изменять"), iiKeepCase);

  pmTargetFileNameEdit = NewMenu("pmTargetFileNameEdit");
  // The submenu's object name gets a "Menu" suffix so that its menu action can carry the design
  // name N31.
  QMenu* N31 = pmTargetFileNameEdit->addMenu(PvIcon(iiVariables), QStringLiteral("Переменные"));
  N31->setObjectName(QStringLiteral("N31Menu"));
  N31->menuAction()->setObjectName(QStringLiteral("N31"));
  // Each caption begins with the variable it names, followed by its description.
  NewItem(N31, "N33", QStringLiteral("%artist% - Исполнитель"));
  NewItem(N31, "artist1", QStringLiteral("%title% - Заголовок"));
  NewItem(N31, "artist2", QStringLiteral("%album% - Альбом"));
  NewItem(N31, "artist3", QStringLiteral("%year% - Год"));
  NewItem(N31, "artist4", QStringLiteral("%index% - Индекс списка"));
  NewItem(N31, "VarTrack", QStringLiteral("%track% - Номер дорожки"));
  NewItem(N31, "VarDisc", QStringLiteral("%disc% - Номер диска"));
  NewItem(N31, "VarAlbumArtist", QStringLiteral("%albumartist% - Исполнитель альбома"));
  NewItem(N31, "VarGenre", QStringLiteral("%genre% - Жанр"));
  NewItem(N31, "VarFileName", QStringLiteral("%filename% - Имя файла"));
  QMenu* N34 = pmTargetFileNameEdit->addMenu(PvIcon(iiTemplates), QStringLiteral("Шаблоны"));
  N34->setObjectName(QStringLiteral("N34Menu"));
  N34->menuAction()->setObjectName(QStringLiteral("N34"));
  // Each template caption has a description, a colon, then the pattern. The folders template puts
  // "/" between its parts.
  NewItem(N34, "artisttitle1", QStringLiteral("Исполнитель - Название: %artist% - %title%"));
  NewItem(N34, "artisttitlealbum1",
          QStringLiteral("Исполнитель - Название (Альбом): %artist% - %title% (%album%)"));
  NewItem(N34, "artisttitlealbum2",
          QStringLiteral(
              "Исполнитель - Название (Альбом) [Год]: %artist% - %title% (%album%) [%year%]"));
  NewItem(N34, "artisttitle2",
          QStringLiteral("№. Исполнитель - Название: %index%. %artist% - %title%"));
  NewItem(N34, "title1", QStringLiteral("Название: %title%"));
  NewItem(N34, "TemplateTrack", QStringLiteral("№. Исполнитель - Название: %track%. %artist% - %title%"));
  NewItem(N34, "TemplateFolders",
          QStringLiteral("Исполнитель/Альбом/№. Название: %artist%/%album%/%track%. %title%"));
  NewSeparator(pmTargetFileNameEdit, "N32");
  NewItem(pmTargetFileNameEdit, "N28", QStringLiteral("Отменить"));
  NewSeparator(pmTargetFileNameEdit, "N29");
  NewItem(pmTargetFileNameEdit, "N23", QStringLiteral("Вырезать"));
  NewItem(pmTargetFileNameEdit, "N24", QStringLiteral("Копировать"));
  NewItem(pmTargetFileNameEdit, "N25", QStringLiteral("Вставить"));
  NewItem(pmTargetFileNameEdit, "N30", QStringLiteral("Удалить"));
  NewSeparator(pmTargetFileNameEdit, "N26");
  NewItem(pmTargetFileNameEdit, "N27", QStringLiteral("Выделить все"));
  // addMenu does not go through NewMenu, so the separator setting is applied to these submenus
  // here.
  for (QMenu* Sub : {N31, N34}) Sub->setSeparatorsCollapsible(false);

  // Drop-down buttons: a button without a click command opens its menu wherever it is pressed.
  const struct {
    TPvSpeedButton* Button;
    QMenu* Menu;
  } DropDowns[] = {{sSpeedButton2, pmAdd},  {sSpeedButton1, PopupMenu1}, {sSpeedButton8, pmCase2},
                   {sSpeedButton5, pmCase}, {sSpeedButton6, pmCase},     {sSpeedButton7, pmCase}};
  for (const auto& DropDown : DropDowns) {
    DropDown.Button->setMenu(DropDown.Menu);
    // InstantPopup opens the menu wherever the button is pressed, since these buttons run no click
    // command.
    DropDown.Button->setPopupMode(QToolButton::InstantPopup);
  }
  sSpeedButton3->setMenu(PopupMenuDel);
  // MenuButtonPopup splits the button: its main part clicks, and only its arrow opens
  // PopupMenuDel.
  sSpeedButton3->setPopupMode(QToolButton::MenuButtonPopup);
}
