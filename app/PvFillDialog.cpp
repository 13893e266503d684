/*
 * Builds the fill-from-names dialog: a pattern line with a menu of templates and variables, a
 * read-only table of the files, a summary and the write button. Each edit of the pattern runs
 * Replan. Replan parses the pattern and plans every file again through PlanFillItem. It then
 * rebuilds the table cells, hides columns of unfilled fields and enables writing only for a valid
 * pattern that matches at least one file. FItems keeps the last plan in row order, and Planned
 * hands its matching items to the caller.
 */
#include "app/PvFillDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/PvPaths.h"

namespace {

// The columns after the file and its outcome: one per field, in the table's order.
constexpr int CFieldColumn = 2;

// Russian captions indexed like CPvFillFields; the static_assert keeps both tables the same
// length, so no field loses or shifts its header.
constexpr const char* CFieldCaptions[] = {"Исполнитель", "Название", "Альбом", "Год", "Трек",
                                          "Диск", "Исполнитель альбома", "Жанр"};
static_assert(std::size(CFieldCaptions) == CPvFillFieldCount);

// Ready-made patterns. Choosing one replaces the whole pattern text, while a variable is inserted
// at the cursor.
constexpr const char* CTemplates[] = {
    "%track%. %artist% - %title%", "%artist% - %title%", "%track% - %title%", "%track% %title%",
    "%artist% - %album% - %track% - %title%", "%artist% - %title% (%year%)",
};

// Menu text of a field's variable: its name between percent signs, a dash, then its caption from
// CFieldCaptions.
QString VariableCaption(size_t AField) {
  return QLatin1Char('%') + QString::fromStdU16String(std::u16string(CPvFillFields[AField].Name)) +
         QStringLiteral("% - ") + QString::fromUtf8(CFieldCaptions[AField]);
}

// Text for the summary line, empty when the pattern is usable; a non-empty result keeps the write
// button disabled in Replan.
QString PatternError(const TPvNamePattern& APattern) {
  const QString Variable = QString::fromStdU16String(APattern.ErrorVariable());
  switch (APattern.Error()) {
    case TPvNamePatternError::npOk: break;
    case TPvNamePatternError::npNoField: return QStringLiteral("В шаблоне нет ни одного поля тега");
    case TPvNamePatternError::npNotFillable: return QStringLiteral("%1 не берётся из имени файла").arg(Variable);
    case TPvNamePatternError::npTwice: return QStringLiteral("%1 стоит в шаблоне дважды").arg(Variable);
  }
  return {};
}

// Cells are enabled but neither selectable nor editable, so the table only shows the plan; the
// table owns the item once it is set.
QTableWidgetItem* Cell(const QString& AText) {
  auto* Item = new QTableWidgetItem(AText);
  Item->setFlags(Qt::ItemIsEnabled);
  return Item;
}

}  // namespace

TPvFillDialog::TPvFillDialog(const QStringList& AFiles, const QString& APattern, QWidget* AParent)
    : QDialog(AParent), FFiles(AFiles) {
  setObjectName(QStringLiteral("FillDialog"));
  setWindowTitle(QStringLiteral("Заполнить теги из имён"));
  FPattern = new QLineEdit(APattern, this);
  FPattern->setObjectName(QStringLiteral("FillPattern"));
  auto* Label = new QLabel(QStringLiteral("Шаблон имени:"), this);
  Label->setBuddy(FPattern);
  auto* Menu = new QMenu(this);
  Menu->setObjectName(QStringLiteral("FillPatternMenu"));
  // Each lambda captures the index by value, so every menu entry keeps its own template after the
  // loop ends.
  for (size_t I = 0; I < std::size(CTemplates); ++I) {
    QAction* Item = Menu->addAction(QString::fromUtf8(CTemplates[I]));
    Item->setObjectName(QStringLiteral("FillTemplate%1").arg(I));
    connect(Item, &QAction::triggered, this, [this, I] { FPattern->setText(QString::fromUtf8(CTemplates[I])); });
  }
  Menu->addSeparator();
  for (size_t I = 0; I < CPvFillFieldCount; ++I) {
    QAction* Item = Menu->addAction(VariableCaption(I));
    Item->setObjectName(QStringLiteral("FillVariable%1").arg(I));
    connect(Item, &QAction::triggered, this, [this, I] {
      FPattern->insert(QLatin1Char('%') + QString::fromStdU16String(std::u16string(CPvFillFields[I].Name)) +
                       QLatin1Char('%'));
    });
  }
  QAction* Skip = Menu->addAction(QStringLiteral("%skip% - Пропустить текст"));
  Skip->setObjectName(QStringLiteral("FillVariableSkip"));
  connect(Skip, &QAction::triggered, this, [this] { FPattern->insert(QStringLiteral("%skip%")); });
  auto* Choose = new QToolButton(this);
  Choose->setObjectName(QStringLiteral("FillPatternButton"));
  Choose->setText(QStringLiteral("Шаблоны"));
  Choose->setMenu(Menu);
  Choose->setPopupMode(QToolButton::InstantPopup);
  auto* PatternRow = new QHBoxLayout;
  PatternRow->addWidget(Label);
  PatternRow->addWidget(FPattern, 1);
  PatternRow->addWidget(Choose);

  // One row per file; the columns are file, outcome, then one per field starting at CFieldColumn.
  FTable = new QTableWidget(static_cast<int>(FFiles.size()), CFieldColumn + static_cast<int>(CPvFillFieldCount), this);
  FTable->setObjectName(QStringLiteral("FillTable"));
  QStringList Headers{QStringLiteral("Файл"), QStringLiteral("Итог")};
  for (const char* Caption : CFieldCaptions) Headers << QString::fromUtf8(Caption);
  FTable->setHorizontalHeaderLabels(Headers);
  FTable->horizontalHeader()->setStretchLastSection(true);
  FTable->verticalHeader()->hide();
  FSummary = new QLabel(this);
  FSummary->setObjectName(QStringLiteral("FillSummary"));

  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FWrite = Buttons->button(QDialogButtonBox::Ok);
  FWrite->setText(QStringLiteral("Заполнить"));
  FWrite->setObjectName(QStringLiteral("FillWrite"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Choosing a menu template also changes the text and so replans through this connection.
  connect(FPattern, &QLineEdit::textChanged, this, &TPvFillDialog::Replan);

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(PatternRow);
  Layout->addWidget(FTable);
  Layout->addWidget(FSummary);
  Layout->addWidget(Buttons);
  resize(900, 420);
  Replan();
  // Once: measuring every row again at each key would make a long list slow to type over.
  FTable->resizeColumnsToContents();
}

QString TPvFillDialog::Pattern() const { return FPattern->text(); }

std::vector<TPvFillItem> TPvFillDialog::Planned() const {
  std::vector<TPvFillItem> Result;
  for (const TPvFillItem& Item : FItems)
    if (Item.Status == TPvFillStatus::fsPlanned) Result.push_back(Item);
  return Result;
}

// Rebuilds everything from scratch. setItem deletes the cell it replaces, so repeated replans do
// not pile up items.
void TPvFillDialog::Replan() {
  const TPvNamePattern Pattern(FPattern->text().toStdU16String());
  const QString Error = PatternError(Pattern);
  FItems.clear();
  int Matched = 0;
  for (int R = 0; R < FFiles.size(); ++R) {
    // The reference returned by emplace_back is used only within this iteration, before the next
    // emplace may reallocate FItems.
    const TPvFillItem& Item = FItems.emplace_back(PlanFillItem(Pattern, NativePath(FFiles[R])));
    const bool Matches = Item.Status == TPvFillStatus::fsPlanned;
    Matched += Matches ? 1 : 0;
    FTable->setItem(R, 0, Cell(QFileInfo(FFiles[R]).fileName()));
    FTable->item(R, 0)->setToolTip(FFiles[R]);
    QTableWidgetItem* Outcome = Cell(Matches ? QStringLiteral("будет заполнен")
                                             : QStringLiteral("не подходит к шаблону"));
    if (!Matches) Outcome->setForeground(Qt::red);
    FTable->setItem(R, 1, Outcome);
    for (size_t F = 0; F < CPvFillFieldCount; ++F) {
      const std::optional<std::u16string>& Value = Item.Fields[F];
      FTable->setItem(R, CFieldColumn + static_cast<int>(F), Cell(Value ? QString::fromStdU16String(*Value) : QString()));
    }
  }
  // Columns of fields the pattern does not fill are hidden; "%artist% - %title%" leaves two field
  // columns showing.
  for (size_t F = 0; F < CPvFillFieldCount; ++F)
    FTable->setColumnHidden(CFieldColumn + static_cast<int>(F), !Pattern.Fills(CPvFillFields[F].Field));
  // With no files Matched stays 0, so the button stays off even for a valid pattern.
  FWrite->setEnabled(Error.isEmpty() && Matched > 0);
  // A pattern error takes the place of the counts; 10 files with 7 matches show 7 and 3.
  FSummary->setText(!Error.isEmpty() ? Error
                                     : QStringLiteral("Будет заполнено: %1, не подходят к шаблону: %2")
                                           .arg(Matched)
                                           .arg(FFiles.size() - Matched));
}
