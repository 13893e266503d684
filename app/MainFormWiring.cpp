// Which handler runs for which control, menu item and window event; each runs through the
// window's error path.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <type_traits>

#include "app/MainForm.h"
#include "app/PvErrors.h"
#include "app/PvSpeedButton.h"
#include "id3/PvId3Tag.h"

// Children die after this object's handlers are gone; the list's teardown must not reach them.
TForm1::~TForm1() {
  // findChildren searches recursively by default, so nested objects are disconnected as well,
  // including FPlanTimer.
  for (QObject* Child : findChildren<QObject*>()) Child->disconnect(this);
}

// PvGuard passes each failure's message to ReportError, so a handler's exception is reported by
// the window and does not reach TPvApplication::notify.
void TForm1::Run(const std::function<void()>& ACommand) {
  PvGuard(ACommand, [this](const QString& AMessage) { ReportError(AMessage); });
}

// The signal's own arguments are dropped. A handler callable with only the form, such as
// &TForm1::N1Click, is called bare. One that needs a parameter, such as &TForm1::MenuItem3Click,
// gets the sender.
template <class TSender, class TSignal, class THandler>
void TForm1::Wire(TSender* ASender, TSignal ASignal, THandler AHandler) {
  connect(ASender, ASignal, this, [this, ASender, AHandler] {
    // Capturing by reference is sound only because Run calls the command before it returns.
    Run([&] {
      if constexpr (std::is_invocable_v<THandler, TForm1*>)
        (this->*AHandler)();
      else
        (this->*AHandler)(ASender);
    });
  });
}

void TForm1::WireHandlers() {
  // Finds the action by its object name among the form's descendants.
  const auto Item = [this](const char* AName) {
    return findChild<QAction*>(QString::fromLatin1(AName));
  };
  const struct {
    const char* Item;
    void (TForm1::*Handler)();
  } Items[] = {
      {"N1", &TForm1::N1Click},         {"N2", &TForm1::N2Click},
      {"N5", &TForm1::N5Click},         {"N13", &TForm1::N13Click},
      {"N8", &TForm1::N8Click},         {"play1", &TForm1::play1Click},
      {"ID31", &TForm1::sListView1DblClick},
      {"Add1", &TForm1::N21Click},      {"Del1", &TForm1::Del1Click},
      {"N6", &TForm1::N6Click},         {"Del2", &TForm1::Del2Click},
      {"Clear1", &TForm1::Clear1Click}, {"N12", &TForm1::N12Click},
      {"N9", &TForm1::Del1Click},       {"N10", &TForm1::Del2Click},
      {"N17", &TForm1::Clear1Click},    {"N21", &TForm1::N21Click},
      {"N35", &TForm1::N35Click},       {"N22", &TForm1::N22Click},
      {"N19", &TForm1::N19Click},       {"N20", &TForm1::N20Click},
      {"T1", &TForm1::T1Click},         {"D1", &TForm1::D1Click},
      {"N28", &TForm1::N28Click},       {"N23", &TForm1::N23Click},
      {"N24", &TForm1::N24Click},       {"N25", &TForm1::N25Click},
      {"N30", &TForm1::N30Click},       {"N27", &TForm1::N27Click},
      {"Undo1", &TForm1::Undo1Click},
      {"FixEncoding1", &TForm1::FixEncoding1Click},
      {"FillFromNames1", &TForm1::FillFromNames1Click},
  };
  // Several names share one handler, e.g. N9 and Del1 both run Del1Click.
  for (const auto& Entry : Items) Wire(Item(Entry.Item), &QAction::triggered, Entry.Handler);

  const struct {
    const char* Item;
    void (TForm1::*Handler)(QAction*);
  } SenderItems[] = {
      {"MenuItem1", &TForm1::MenuItem3Click}, {"MenuItem2", &TForm1::MenuItem3Click},
      {"MenuItem3", &TForm1::MenuItem3Click}, {"MenuItem5", &TForm1::MenuItem3Click},
      {"N33", &TForm1::N33Click},             {"artist1", &TForm1::N33Click},
      {"artist2", &TForm1::N33Click},         {"artist3", &TForm1::N33Click},
      {"artist4", &TForm1::N33Click},         {"artisttitle1", &TForm1::title1Click},
      {"artisttitlealbum1", &TForm1::title1Click},
      {"artisttitlealbum2", &TForm1::title1Click},
      {"artisttitle2", &TForm1::title1Click}, {"title1", &TForm1::title1Click},
      {"VarTrack", &TForm1::N33Click},        {"VarDisc", &TForm1::N33Click},
      {"VarAlbumArtist", &TForm1::N33Click},  {"VarGenre", &TForm1::N33Click},
      {"VarFileName", &TForm1::N33Click},     {"TemplateTrack", &TForm1::title1Click},
      {"TemplateFolders", &TForm1::title1Click},
  };
  // These handlers read the action that fired: MenuItem3Click takes its "imageIndex" property, and
  // N33Click and title1Click take its caption.
  for (const auto& Entry : SenderItems) Wire(Item(Entry.Item), &QAction::triggered, Entry.Handler);

  Wire(sSpeedButton3, &QToolButton::clicked, &TForm1::Del1Click);
  Wire(sSpeedButton4, &QToolButton::clicked, &TForm1::play1Click);
  Wire(sSpeedButton9, &QToolButton::clicked, &TForm1::sSpeedButton9Click);
  Wire(Button2, &QPushButton::clicked, &TForm1::Button2Click);
  Wire(btnStop, &QPushButton::clicked, &TForm1::btnStopClick);
  Wire(sBitBtn1, &QPushButton::clicked, &TForm1::sBitBtn1Click);
  Wire(sBitBtn4, &QPushButton::clicked, &TForm1::sBitBtn4Click);
  Wire(sListView1, &QTreeWidget::itemDoubleClicked, &TForm1::sListView1DblClick);
  // Connected directly rather than through Wire, because SortByColumn needs the clicked column,
  // which Wire would drop.
  connect(sListView1->header(), &QHeaderView::sectionClicked, this,
          [this](int AColumn) { Run([&] { SortByColumn(AColumn); }); });
  // Connected before the plan connections below, so for the same signal Qt calls sListView1Change
  // before RowsChanged.
  for (const auto Signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    Wire(sListView1->model(), Signal, &TForm1::sListView1Change);
  Wire(sListView1->model(), &QAbstractItemModel::dataChanged, &TForm1::sListView1Change);
  Wire(sListView1->model(), &QAbstractItemModel::modelReset, &TForm1::sListView1Change);

  // Rows added or removed change the plan (new rows may lie in folders not yet listed); so do
  // the tag columns, which the editor's save changes. Adding thousands of rows plans once.
  FPlanner = std::make_unique<TPvRenamePlanner>();
  // Single-shot, and SchedulePlan restarts it on every call. A burst of inserted rows therefore
  // plans once, 150 ms after the last one.
  FPlanTimer = new QTimer(this);
  FPlanTimer->setSingleShot(true);
  FPlanTimer->setInterval(150);
  connect(FPlanTimer, &QTimer::timeout, this, [this] { Run([this] { UpdatePlan(); }); });
  // A change of rows brings the summary back (FKeepStatus off), makes the planner forget what it
  // holds, then marks the rows stale and schedules the plan.
  const auto RowsChanged = [this] {
    FKeepStatus = false;
    FPlanner->Forget();
    SchedulePlan();
  };
  for (const auto Signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(sListView1->model(), Signal, this, RowsChanged);
  connect(sListView1->model(), &QAbstractItemModel::modelReset, this, RowsChanged);
  // Rows put in another order (sorting) change their %index%.
  connect(sListView1->model(), &QAbstractItemModel::layoutChanged, this, RowsChanged);
  connect(sListView1->model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& ATopLeft, const QModelIndex& ABottomRight) {
            // The test is a range overlap: a change spanning columns c1..c2 replans only if it
            // meets lcArtist..lcAlbum. Unlike RowsChanged, this neither forgets the planner's
            // state nor clears FKeepStatus.
            if (ATopLeft.column() <= lcAlbum && ABottomRight.column() >= lcArtist) SchedulePlan();
          });
  Wire(sListView1, &QTreeWidget::itemSelectionChanged, &TForm1::sListView1Change);
  // textChanged also fires on changes made in code, so eTargetFileNameButtonClick's clear
  // refreshes the preview and the plan as well.
  Wire(eTargetFileName, &QLineEdit::textChanged, &TForm1::eTargetFileNameChange);
  Wire(eTargetFileNameButton, &QAction::triggered, &TForm1::eTargetFileNameButtonClick);
  // clicked fires only on a user's click, not on setChecked from code.
  Wire(chRemoveSpaces, &QCheckBox::clicked, &TForm1::eTargetFileNameChange);
  Wire(eSpacesReplaceText, &QLineEdit::textChanged, &TForm1::eTargetFileNameChange);
  Wire(cbCodePage, &QComboBox::currentIndexChanged, &TForm1::cbCodePageChange);

  // customContextMenuRequested on a scroll area gives viewport coordinates, so the position is
  // mapped from the viewport.
  connect(sListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
    PopupMenu2->popup(sListView1->viewport()->mapToGlobal(APos));
  });
  connect(eTargetFileName, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
    pmTargetFileNameEdit->popup(eTargetFileName->mapToGlobal(APos));
  });

  // Mouse moves over the case buttons and the fill button choose what the editor works on.
  for (QWidget* Watched : std::initializer_list<QWidget*>{sSpeedButton5, sSpeedButton6,
                                                          sSpeedButton7, sSpeedButton8, sBitBtn1}) {
    // Without mouse tracking, MouseMove would only arrive while a button is pressed.
    Watched->setMouseTracking(true);
    Watched->installEventFilter(this);
  }
}

// sBitBtn1 gets both the move and the leave handler. The other watched buttons get
// sSpeedButton5MouseMove with themselves as sender. Nothing is filtered out, so the buttons still
// receive every event.
bool TForm1::eventFilter(QObject* AWatched, QEvent* AEvent) {
  const QEvent::Type Type = AEvent->type();
  if (AWatched == sBitBtn1) {
    if (Type == QEvent::MouseMove || Type == QEvent::Enter) Run([this] { sBitBtn1MouseMove(); });
    if (Type == QEvent::Leave) Run([this] { sBitBtn1MouseLeave(); });
  } else if (Type == QEvent::MouseMove || Type == QEvent::Enter) {
    Run([&] { sSpeedButton5MouseMove(static_cast<QWidget*>(AWatched)); });
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TForm1::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // showEvent comes again, for example after the window is restored, but FormShow must run only
  // once.
  if (FShown) return;
  FShown = true;
  // Once the window is on the screen: the files of the command line are a long add that
  // shows its rows as they come and can be stopped.
  QMetaObject::invokeMethod(this, [this] { Run([this] { FormShow(); }); }, Qt::QueuedConnection);
}

void TForm1::dragEnterEvent(QDragEnterEvent* AEvent) {
  // A drag without URLs is not accepted, so no drop is offered for it.
  if (AEvent->mimeData()->hasUrls()) AEvent->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* AEvent) {
  // The drop is accepted before WMDropFiles runs, so the source sees it taken even when Run
  // reports an error.
  AEvent->acceptProposedAction();
  Run([&] { WMDropFiles(*AEvent->mimeData()); });
}

void TForm1::keyPressEvent(QKeyEvent* AEvent) {
  // Enter that no control took presses the default button.
  if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
    // click() emits clicked, so Button2Click runs through Wire and Run like a real click.
    // Returning here keeps the key from going on to the parent.
    Button2->click();
    return;
  }
  QWidget::keyPressEvent(AEvent);
}
