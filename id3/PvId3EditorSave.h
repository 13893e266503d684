#pragma once
// The tag editor's save, shared by the window and the command line: artist, title and album
// go into the tag the component holds in memory; the caller commits.
#include <string>

class TPvID3v2;

// The artist as the editor and the file list show it, and as "%artist%" names a file: the first
// lead artist, or the first two joined by "/", or the band when there is no lead artist. Empty
// while the component is inactive; engine errors pass through.
std::u16string EditorArtistText(TPvID3v2& ATag);

// The band takes the whole artist text. The lead artists the editor shows (the first, or the
// first two joined by "/") are replaced by the text's pieces around "/"; entries it does not
// show are kept, so a save without a change leaves the lead artists as they were. An empty
// text removes the shown entries. Does nothing while the component is inactive.
void SaveEditorArtist(TPvID3v2& ATag, const std::u16string& AArtist);

// SaveEditorArtist, then the title and the album.
void SaveEditorTags(TPvID3v2& ATag, const std::u16string& AArtist, const std::u16string& ATitle,
                    const std::u16string& AAlbum);
