/*
 * Draws the label's text shortened in the middle to the width it is given. Both size hints report
 * zero width with QLabel's height, so a long text never widens the layout.
 */
#include "app/PvElidedLabel.h"

#include <QPainter>
#include <QStyle>

TPvElidedLabel::TPvElidedLabel(const QString& AText, QWidget* AParent) : QLabel(AText, AParent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setTextFormat(Qt::PlainText);
}

QSize TPvElidedLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

QSize TPvElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void TPvElidedLabel::paintEvent(QPaintEvent* AEvent) {
  // Skips QLabel's own painting, which would draw the full text under the shortened one.
  QFrame::paintEvent(AEvent);  // the frame only
  QPainter Painter(this);
  const QRect Room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QString Shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, Room.width());
  style()->drawItemText(&Painter, Room, static_cast<int>(alignment()), palette(), isEnabled(),
                        Shown, foregroundRole());
}
