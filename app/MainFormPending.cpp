// Handlers wired already whose commands arrive with the rename run and the tag editor.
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
