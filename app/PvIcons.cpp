#include "app/PvIcons.h"

#include <array>

// The icons live in a static library: its resources must be pulled in by hand.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

const QIcon& PvIcon(int AIndex) {
  // Never freed: icons must not outlive the application object's teardown order.
  static const auto* Icons = [] {
    InitIconResources();
    auto* Result = new std::array<QIcon, iiCount + 1>;
    for (int I = 0; I < iiCount; ++I)
      (*Result)[I] = QIcon(QStringLiteral(":/icons/%1.svg").arg(I, 2, 10, QLatin1Char('0')));
    return Result;
  }();
  return (AIndex >= 0 && AIndex < iiCount) ? (*Icons)[AIndex] : (*Icons)[iiCount];
}
