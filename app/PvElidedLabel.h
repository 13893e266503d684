#pragma once
#include <QLabel>

// A one-line label whose text never changes the layout: a text too long for the room it has
// is drawn shortened in the middle (the whole of it is still text()).
class TPvElidedLabel : public QLabel {
  Q_OBJECT

public:
  TPvElidedLabel(const QString& AText, QWidget* AParent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* AEvent) override;
};

#include <QStyledItemDelegate>

// Draws a column's texts shortened at their start: a path keeps its file's name in sight.
class TPvElideLeftDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override {
    QStyledItemDelegate::initStyleOption(AOption, AIndex);
    AOption->textElideMode = Qt::ElideLeft;
  }
};
