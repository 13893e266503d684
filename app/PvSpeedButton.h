#pragma once
#include <QToolButton>

// A flat button that shows one icon of the image list and remembers its index: the case
// button's mode is the index it shows.
class TPvSpeedButton : public QToolButton {
  Q_OBJECT
  Q_PROPERTY(int imageIndex READ ImageIndex WRITE SetImageIndex)

public:
  TPvSpeedButton(const char* AName, const QString& ACaption, int AImageIndex, QWidget* AParent);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AIndex);

private:
  int FImageIndex = -1;
};
