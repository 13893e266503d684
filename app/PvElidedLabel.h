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
