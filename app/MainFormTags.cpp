// The tag component and the tag columns of the file list.
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include "app/MainForm.h"
#include "app/PvPaths.h"
#include "app/PvQtGraphics.h"
#include "app/PvTexts.h"
#include "id3/PvId3Tag.h"
#include "platform/PvException.h"

namespace {

QString Text(const std::u16string& AText) { return QString::fromStdU16String(AText); }

}  // namespace

void TForm1::CreateTagComponent() {
  PvID3v21 = std::make_unique<TPvID3v2>(nullptr, PvQtPictureFactory());
  PvID3v21->SetName("PvID3v21");
  PvID3v21->SetProcessPictures(true);
}

QString TForm1::GetArtistText() const {
  if (!PvID3v21->Active()) return {};
  try {
    TPvID3Text& Texts = PvID3v21->Texts();
    const TPvID3StringList& Leads = Texts.LeadArtist();
    if (Leads.Count() == 0) return Text(Texts.Band());
    if (Leads.Count() == 1) return Text(Leads.Strings(0));
    return Text(Leads.Strings(0) + u'/' + Leads.Strings(1));
  } catch (const EPvException&) {
    return PvTexts::UnknownArtist;
  }
}

void TForm1::OpenTag(const QString& AFileName) {
  PvID3v21->SetFileName(NativePath(AFileName));
  PvID3v21->SetActive(true);
}

// The list shows no band in place of a missing lead artist; the editor does.
void TForm1::ReadRowTags(QTreeWidgetItem* ARow, const QString& FN) {
  OpenTag(FN);
  TPvID3Text& Texts = PvID3v21->Texts();
  ARow->setText(1, Texts.LeadArtist().Count() > 0 ? GetArtistText() : QString());
  ARow->setText(2, Text(Texts.Title()));
  ARow->setText(3, Text(Texts.Album()));
}

// The file the tag component read last, which need not be the selected row's.
void TForm1::N6Click() {
  const QString FileName = PathFromNative(PvID3v21->FileName());
  FServices.ShowInFolder(FileName,
                         OpenFailureReport(QDir::toNativeSeparators(QFileInfo(FileName).absolutePath())));
}
