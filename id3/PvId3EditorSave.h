#pragma once
// The tag editor's save, shared by the window and the command line: artist, title and album
// go into the tag the component holds in memory; the caller commits.
#include <optional>
#include <string>

class TPvID3v2;

// The artist as the editor and the file list show it, and as "%artist%" names a file: the first
// lead artist, or the first two joined by "/", or the band when there is no lead artist. Empty
// while the component is inactive; engine errors pass through.
std::u16string EditorArtistText(TPvID3v2& ATag);

// The artist the user gave. It replaces the lead artists the editor shows (the first, or the
// first two joined by "/"); entries it does not show are kept. In a 2.2 or 2.3 tag "/" parts
// the text into entries; in a 2.4 tag "/" is text and the artist is one entry. An empty text
// removes the shown entries. The band (the album artist) is written only when the editor showed
// it as the artist, that is when the tag has a band and no lead artist; otherwise it is kept.
// Does nothing while the component is inactive.
void SaveEditorArtist(TPvID3v2& ATag, const std::u16string& AArtist);

// The fields the user changed; a field left out (nullopt) keeps its frame as it was.
void SaveEditorTags(TPvID3v2& ATag, const std::optional<std::u16string>& AArtist,
                    const std::optional<std::u16string>& ATitle,
                    const std::optional<std::u16string>& AAlbum);
