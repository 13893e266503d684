// Handlers wired already whose commands arrive with the rename run, the tag editor and the
// pattern preview.
#include "app/MainForm.h"

void TForm1::Button2Click() {}
void TForm1::sListView1DblClick() {}
void TForm1::sSpeedButton5MouseMove(QWidget* /*ASender*/) {}
void TForm1::N22Click() {}
void TForm1::N19Click() {}
void TForm1::N20Click() {}
void TForm1::T1Click() {}
void TForm1::D1Click() {}
void TForm1::sBitBtn1Click() {}
void TForm1::sBitBtn1MouseMove() {}
void TForm1::sBitBtn1MouseLeave() {}
void TForm1::sBitBtn4Click() {}

void TForm1::eTargetFileNameChange() {}
void TForm1::eTargetFileNameButtonClick() {}
void TForm1::sSpeedButton9Click() {}
void TForm1::MenuItem3Click(QAction* /*ASender*/) {}
void TForm1::N33Click(QAction* /*ASender*/) {}
void TForm1::title1Click(QAction* /*ASender*/) {}
void TForm1::N28Click() {}
void TForm1::N23Click() {}
void TForm1::N24Click() {}
void TForm1::N25Click() {}
void TForm1::N30Click() {}
void TForm1::N27Click() {}
