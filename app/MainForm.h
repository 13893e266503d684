#pragma once
// The main window: its controls keep their design names (object names too), and every
// command is a handler named after the control and the event that runs it.
#include "shell/PvContextMenu.h"
#include <QElapsedTimer>
#include <QKeySequence>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/PvUiServices.h"
#include "naming/pattern/PvPattern.h"
#include "platform/PvCodePage.h"
#include "naming/run/RenamePlan.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTimer;
class QTreeWidgetItem;
class TPvID3v2;
class TPvRenamePlanner;
class TPvSpeedButton;
struct TPvRenameOutcome;
struct TPvFillItem;
struct TPvUndoItem;

class TForm1 : public QWidget {
  Q_OBJECT

public:
  // AArguments: the command line without the program name.
  TForm1(TPvUiServices& AServices, const QStringList& AArguments, QWidget* AParent = nullptr);
  ~TForm1() override;

  // The one way a row is created.
  void AddFile(const QString& FN);
  void PerformFileOpen(const QString& AFileName);
  // The open dialog's and the folder's files, as one long command.
  void AddFiles(const QStringList& AFiles);
  // Shows the message of an error that ended a command; the window keeps its state.
  void ReportError(const QString& AMessage);

  // The list's columns; the last shows the target the plan gives each row.
  enum TListColumn { lcFile, lcArtist, lcTitle, lcAlbum, lcTarget, lcCount };
  // What a row keeps beside its texts (in its first column): its state icon, and of its tag the
  // year (no column shows it) and whether it was read.
  enum TRowRole { rrState = Qt::UserRole, rrYear, rrTagState, rrTagMessage, rrTrack, rrDisc, rrAlbumArtist, rrGenre };
  enum TTagState { tsUnread, tsRead, tsError };

  // Row state by image index: iiNote added, iiTick renamed, iiCross file missing.
  static int RowState(const QTreeWidgetItem* ARow);
  static void SetRowState(QTreeWidgetItem* ARow, int AImageIndex);
  // Progress of the long loops; a maximum of 0 shows 0 %.
  void SetGauge(int AProgress, int AMaximum);

  // One long command at a time (adding files, the rename run, and any other command that walks
  // many files): while it runs, every command that changes the list or the files is off and
  // «Стоп» is on. A loop holds a TBusy for its whole run, calls Breathe after each file and
  // ends cleanly, after that file, once StopRequested.
  class TBusy {
  public:
    explicit TBusy(TForm1& AForm) : FForm(AForm), FEntered(AForm.BeginBusy()) {}
    ~TBusy() {
      if (FEntered) FForm.EndBusy();
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
    // False when another long command was running already: the new one must not start.
    explicit operator bool() const { return FEntered; }

  private:
    TForm1& FForm;
    bool FEntered;
  };
  bool Busy() const { return FRunning; }
  bool StopRequested() const { return FStopRequested; }
  // Lets the window repaint and take input (the «Стоп» button above all), then calls AShow to
  // bring the status line and the gauge up to date; at most every 50 ms (SetBreatheInterval), and at the
  // first call of a busy state, so a long loop spends its time on its files.
  void Breathe(const std::function<void()>& AShow = nullptr);
  void SetBreatheInterval(int AMilliseconds) { FBreatheInterval = AMilliseconds; }
  void btnStopClick();

  // The window's one tag component: it holds the tag of the file touched last.
  TPvID3v2& TagComponent() const { return *PvID3v21; }
  // The artist as the list and the editor show it: the lead artist, the first two joined by
  // "/", or the band without one; empty while the component is inactive.
  QString GetArtistText() const;

  // File list.
  void N21Click();
  void N35Click();
  void Del1Click();
  void Del2Click();
  void Clear1Click();
  void play1Click();
  void N12Click();
  void N6Click();
  void sListView1Change();
  // Sorts the rows by AColumn, ascending, or descending when they are sorted so already.
  void SortByColumn(int AColumn);
  // Tools menu and the about box. The context-menu entry goes below APaths (tests point it
  // at a temporary folder; empty members mean the user's own folders).
  void SetShellPaths(const TPvShellPaths& APaths) { FShellPaths = APaths; }
  void N1Click();
  void N2Click();
  void N5Click();
  void N13Click();
  void N8Click();
  // Target name and its preview. The options are read from the mode controls.
  TPvPatternOptions PatternOptions() const;
  void eTargetFileNameChange();
  void eTargetFileNameButtonClick();
  void sSpeedButton9Click();
  void MenuItem3Click(QAction* ASender);
  void N33Click(QAction* ASender);
  void title1Click(QAction* ASender);
  void N28Click();
  void N23Click();
  void N24Click();
  void N25Click();
  void N30Click();
  void N27Click();
  // The rename plan: the target column and the summary in the status line follow the pattern,
  // the modes and the rows' tags as read, without asking the disk again (the folders are
  // listed once until rows are added or renamed).
  void UpdatePlan();
  // Rename run, and taking the newest run of the journal back.
  void Button2Click();
  void Undo1Click();
  // Tag editor.
  void sListView1DblClick();
  void sSpeedButton5MouseMove(QWidget* ASender);
  void N22Click();
  void N19Click();
  void N20Click();
  void T1Click();
  void D1Click();
  void sBitBtn1Click();
  void sBitBtn1MouseMove();
  void sBitBtn1MouseLeave();
  void sBitBtn4Click();
  // The code page of 8-bit tags (MainFormCodePage.cpp): remembered between runs; the listed
  // rows are read again in it.
  void cbCodePageChange();
  // "Исправить кодировку тегов…" over the selected rows (all without a selection).
  void FixEncoding1Click();
  // Converts the chosen files in the window's busy state; the first failure, for a box.
  QString FixEncodingOf(const std::vector<std::pair<QString, TPvAnsiCodePage>>& AChosen);
  // "Заполнить теги из имён…" over the selected rows (all without a selection).
  void FillFromNames1Click();

protected:
  void showEvent(QShowEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void CreateControls();
  QWidget* CreateFileList();
  QWidget* CreateTargetGroup();
  QWidget* CreateTagEditorGroup();
  QWidget* CreateOptionsGroup();
  // The code page choice, set to the page remembered from the last run.
  QWidget* CreateCodePageChoice(QWidget* AParent);
  // The tag component read afresh on AFileName, in APage (nothing: detected).
  void ReadTagInPage(const QString& AFileName, std::optional<TPvAnsiCodePage> APage);
  // Reads the tag columns of every listed row again.
  void ReadAllRowTags();
  QWidget* CreateStatusGroup();
  QWidget* CreateButtonBar();
  void CreateMenus();
  void WireHandlers();
  QMenu* NewMenu(const char* AName);
  QAction* NewItem(QMenu* AMenu, const char* AName, const QString& ACaption, int AImageIndex = -1,
                   const QKeySequence& AShortcut = {});
  void NewSeparator(QMenu* AMenu, const char* AName);
  template <class TSender, class TSignal, class THandler>
  void Wire(TSender* ASender, TSignal ASignal, THandler AHandler);
  void Run(const std::function<void()>& ACommand);

  void SetKeyboardOrder();
  void RestoreSettings();
  void SaveSettings() const;
  void CreateTagComponent();
  void FormShow();
  void ShowShellOutcome(const TPvShellOutcome& AOutcome);
  // Tells the user, when it runs, that AWhat could not be opened; safe to run after the window
  // is gone.
  TPvUiServices::TPvOpenFailure OpenFailureReport(const QString& AWhat);
  void WMDropFiles(const QMimeData& AData);
  // Fills the tag columns of a row from its file's tag, read through the tag component; a tag
  // that cannot be read leaves them empty and the row keeps the reason.
  void ReadRowTags(QTreeWidgetItem* ARow, const QString& FN);
  // What a row shows of its file's tag, read through ATag: the window's component, or one of
  // the components of the threads that read many files at once (no widget is touched there).
  struct TRowTags {
    TTagState State = tsUnread;
    QString Artist, Title, Album, Year, Message;
    QString Track, Disc, AlbumArtist, Genre;
  };
  static TRowTags ReadTagsOf(TPvID3v2& ATag, const QString& FN);
  void ShowRowTags(QTreeWidgetItem* ARow, const TRowTags& ATags);
  // A new row for FN at the end of the list, its tags not read.
  QTreeWidgetItem* AddRow(const QString& FN);
  // The plan's input: every row with the tags it holds; gathered again only after the rows or
  // their tags changed, so a keystroke only plans.
  const std::vector<TPvRenameRow>& PlanRows();
  TPvRenameSettings PlanSettings() const;
  // Rows were added, removed or their tag columns changed: plan again once the events settle.
  void SchedulePlan();
  void ShowPlan(const TPvRenamePlan& APlan);
  QTreeWidgetItem* SelectedRow() const;
  QList<QTreeWidgetItem*> SelectedRows() const;
  static QString DeleteQuestion(const QList<QTreeWidgetItem*>& ARows);
  void SetFileListCaption();
  // The status line and the gauge as at start.
  void ResetStatus();
  bool BeginBusy();
  void EndBusy();
  // The commands that change the list or the files, on or off.
  void SetListCommandsEnabled(bool AEnabled);
  void ShowRenamedRow(int ARow, const TPvRenameOutcome& AOutcome);
  // The rows that show a file undo dealt with follow it back, or say why it stays.
  void ShowUndoneFile(const TPvUndoItem& AItem);
  // The fill run over AItems in the busy state; the first failure, to be told.
  QString RunFill(std::vector<TPvFillItem> AItems);
  // Tag editor.
  void ApplyCase(std::u16string (*ATransform)(const std::u16string&));
  // The tag component on AFileName, its tag read (kept when it is on that file already).
  void OpenTag(const QString& AFileName);
  std::array<QLineEdit*, 3> EditorEdits() const;
  void ClearEditor();
  // The front cover of the tag the component holds, else its first picture; decoded here.
  void ShowCover();
  void SetEditorFile(const QString& AFileName);

  std::unique_ptr<TPvID3v2> PvID3v21;
  std::unique_ptr<TPvRenamePlanner> FPlanner;
  QTimer* FPlanTimer = nullptr;
  std::vector<TPvRenameRow> FPlanRows;
  bool FPlanRowsStale = true;
  // The run's own end text stays until the plan changes again.
  bool FKeepStatus = false;
  // The run index: the 1-based row of the file renamed last.
  int FRunIndex = 0;
  // A long command runs (see TBusy); the user asked it to stop.
  bool FRunning = false;
  bool FStopRequested = false;
  QElapsedTimer FLastBreath;
  int FBreatheInterval = 50;
  // The edit the case menu works on; none until the mouse was over a case button.
  QLineEdit* FTargetEdit = nullptr;
  // The row loaded last into the editor and the file it showed then: saving writes into that
  // file and updates the row only while it still shows it.
  int FEditorRow = 0;
  QString FEditorFile;
  // The texts the edits showed after the load or the last save: a field still showing its
  // text is not written.
  std::array<QString, 3> FEditorLoaded;

  TPvUiServices& FServices;
  TPvShellPaths FShellPaths;
  QStringList FArguments;
  bool FShown = false;

  QWidget* FRightColumn = nullptr;
  // Controls, by their design names.
  QGroupBox* sGroupBox2 = nullptr;
  QTreeWidget* sListView1 = nullptr;
  QGroupBox* sGroupBox4 = nullptr;
  QLineEdit* eTargetFileName = nullptr;
  QAction* eTargetFileNameButton = nullptr;  // the edit's clear button
  TPvSpeedButton* sSpeedButton8 = nullptr;
  QCheckBox* chRemoveSpaces = nullptr;
  QLineEdit* eSpacesReplaceText = nullptr;
  TPvSpeedButton* sSpeedButton9 = nullptr;
  QLabel* pPreview = nullptr;
  QGroupBox* sGroupBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  TPvSpeedButton* sSpeedButton5 = nullptr;
  TPvSpeedButton* sSpeedButton6 = nullptr;
  TPvSpeedButton* sSpeedButton7 = nullptr;
  QPushButton* sBitBtn1 = nullptr;
  QPushButton* sBitBtn4 = nullptr;
  QLabel* imgCover = nullptr;
  QGroupBox* sGroupBox3 = nullptr;
  QCheckBox* sCheckBox1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QComboBox* cbCodePage = nullptr;
  QGroupBox* sGroupBox5 = nullptr;
  QLabel* sLabel1 = nullptr;
  QProgressBar* sGauge1 = nullptr;
  QPushButton* btnStop = nullptr;
  TPvSpeedButton* sSpeedButton2 = nullptr;
  TPvSpeedButton* sSpeedButton3 = nullptr;
  TPvSpeedButton* sSpeedButton4 = nullptr;
  TPvSpeedButton* sSpeedButton1 = nullptr;
  QPushButton* Button2 = nullptr;

  // Menus.
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QMenu* PopupMenuDel = nullptr;
  QMenu* pmAdd = nullptr;
  QMenu* pmCase = nullptr;
  QMenu* pmCase2 = nullptr;
  QMenu* pmTargetFileNameEdit = nullptr;
  QAction* chAddSubFolders = nullptr;
};
