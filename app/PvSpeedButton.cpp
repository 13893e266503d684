#include "app/PvSpeedButton.h"

#include "app/PvIcons.h"

TPvSpeedButton::TPvSpeedButton(const char* AName, const QString& ACaption, int AImageIndex,
                               QWidget* AParent)
    : QToolButton(AParent) {
  setObjectName(QString::fromLatin1(AName));
  setText(ACaption);
  setToolButtonStyle(ACaption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  // Reached by Tab (Space opens its menu), never focused by a click: the list keeps the focus
  // its keys act on.
  setFocusPolicy(Qt::TabFocus);
  SetImageIndex(AImageIndex);
}

void TPvSpeedButton::SetImageIndex(int AIndex) {
  FImageIndex = AIndex;
  setIcon(PvIcon(AIndex));
}
