/*
 * Decodes an ID3v1 tag in one read and serves its rows from memory. MakeId3v1Rows copies the 128
 * tag bytes into a zeroed buffer and cuts them at fixed offsets. Title, artist, album, year and
 * comment become text rows built by TextRow, which converts them through Latin1Field; track and
 * genre become byte rows built by ByteRow, with genre names looked up in kGenres through
 * Id3v1Genre. The finished rows go to Id3v1Rows, which keeps them and hands out copies, so nothing
 * reads the file after the call returns.
 */
#include "inspector/id3v1_rows.h"

#include <array>
#include <string>
#include <vector>

namespace inspector {
namespace {

// The genres of ID3v1 with Winamp's additions, by number.
constexpr std::array<std::string_view, 192> kGenres = {"Blues",
                                                       "Classic Rock",
                                                       "Country",
                                                       "Dance",
                                                       "Disco",
                                                       "Funk",
                                                       "Grunge",
                                                       "Hip-Hop",
                                                       "Jazz",
                                                       "Metal",
                                                       "New Age",
                                                       "Oldies",
                                                       "Other",
                                                       "Pop",
                                                       "R&B",
                                                       "Rap",
                                                       "Reggae",
                                                       "Rock",
                                                       "Techno",
                                                       "Industrial",
                                                       "Alternative",
                                                       "Ska",
                                                       "Death Metal",
                                                       "Pranks",
                                                       "Soundtrack",
                                                       "Euro-Techno",
                                                       "Ambient",
                                                       "Trip-Hop",
                                                       "Vocal",
                                                       "Jazz+Funk",
                                                       "Fusion",
                                                       "Trance",
                                                       "Classical",
                                                       "Instrumental",
                                                       "Acid",
                                                       "House",
                                                       "Game",
                                                       "Sound Clip",
                                                       "Gospel",
                                                       "Noise",
                                                       "Alt. Rock",
                                                       "Bass",
                                                       "Soul",
                                                       "Punk",
                                                       "Space",
                                                       "Meditative",
                                                       "Instrumental Pop",
                                                       "Instrumental Rock",
                                                       "Ethnic",
                                                       "Gothic",
                                                       "Darkwave",
                                                       "Techno-Industrial",
                                                       "Electronic",
                                                       "Pop-Folk",
                                                       "Eurodance",
                                                       "Dream",
                                                       "Southern Rock",
                                                       "Comedy",
                                                       "Cult",
                                                       "Gangsta Rap",
                                                       "Top 40",
                                                       "Christian Rap",
                                                       "Pop/Funk",
                                                       "Jungle",
                                                       "Native American",
                                                       "Cabaret",
                                                       "New Wave",
                                                       "Psychedelic",
                                                       "Rave",
                                                       "Showtunes",
                                                       "Trailer",
                                                       "Lo-Fi",
                                                       "Tribal",
                                                       "Acid Punk",
                                                       "Acid Jazz",
                                                       "Polka",
                                                       "Retro",
                                                       "Musical",
                                                       "Rock & Roll",
                                                       "Hard Rock",
                                                       "Folk",
                                                       "Folk-Rock",
                                                       "National Folk",
                                                       "Swing",
                                                       "Fast-Fusion",
                                                       "Bebop",
                                                       "Latin",
                                                       "Revival",
                                                       "Celtic",
                                                       "Bluegrass",
                                                       "Avantgarde",
                                                       "Gothic Rock",
                                                       "Progressive Rock",
                                                       "Psychedelic Rock",
                                                       "Symphonic Rock",
                                                       "Slow Rock",
                                                       "Big Band",
                                                       "Chorus",
                                                       "Easy Listening",
                                                       "Acoustic",
                                                       "Humour",
                                                       "Speech",
                                                       "Chanson",
                                                       "Opera",
                                                       "Chamber Music",
                                                       "Sonata",
                                                       "Symphony",
                                                       "Booty Bass",
                                                       "Primus",
                                                       "Porn Groove",
                                                       "Satire",
                                                       "Slow Jam",
                                                       "Club",
                                                       "Tango",
                                                       "Samba",
                                                       "Folklore",
                                                       "Ballad",
                                                       "Power Ballad",
                                                       "Rhythmic Soul",
                                                       "Freestyle",
                                                       "Duet",
                                                       "Punk Rock",
                                                       "Drum Solo",
                                                       "A Cappella",
                                                       "Euro-House",
                                                       "Dance Hall",
                                                       "Goa",
                                                       "Drum & Bass",
                                                       "Club-House",
                                                       "Hardcore",
                                                       "Terror",
                                                       "Indie",
                                                       "BritPop",
                                                       "Afro-Punk",
                                                       "Polsk Punk",
                                                       "Beat",
                                                       "Christian Gangsta Rap",
                                                       "Heavy Metal",
                                                       "Black Metal",
                                                       "Crossover",
                                                       "Contemporary Christian",
                                                       "Christian Rock",
                                                       "Merengue",
                                                       "Salsa",
                                                       "Thrash Metal",
                                                       "Anime",
                                                       "JPop",
                                                       "Synthpop",
                                                       "Abstract",
                                                       "Art Rock",
                                                       "Baroque",
                                                       "Bhangra",
                                                       "Big Beat",
                                                       "Breakbeat",
                                                       "Chillout",
                                                       "Downtempo",
                                                       "Dub",
                                                       "EBM",
                                                       "Eclectic",
                                                       "Electro",
                                                       "Electroclash",
                                                       "Emo",
                                                       "Experimental",
                                                       "Garage",
                                                       "Global",
                                                       "IDM",
                                                       "Illbient",
                                                       "Industro-Goth",
                                                       "Jam Band",
                                                       "Krautrock",
                                                       "Leftfield",
                                                       "Lounge",
                                                       "Math Rock",
                                                       "New Romantic",
                                                       "Nu-Breakz",
                                                       "Post-Punk",
                                                       "Post-Rock",
                                                       "Psytrance",
                                                       "Shoegaze",
                                                       "Space Rock",
                                                       "Trop Rock",
                                                       "World Music",
                                                       "Neoclassical",
                                                       "Audiobook",
                                                       "Audio Theatre",
                                                       "Neue Deutsche Welle",
                                                       "Podcast",
                                                       "Indie Rock",
                                                       "G-Funk",
                                                       "Dubstep",
                                                       "Garage Rock",
                                                       "Psybient"};

// The whole tag including its three-byte "TAG" mark: 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128, so the
// genre byte is the tag's last byte, index 127.
constexpr size_t kTagSize = 128;

// A Latin-1 field up to its first NUL, without the blanks that pad it, as UTF-8.
std::string Latin1Field(const uint8_t* bytes, size_t length) {
  // The text ends at the first NUL, and only blanks just before that end are dropped; leading
  // blanks stay and anything after the NUL is ignored. Example: "Ab" plus two blanks and then NULs
  // stops at index 4, then trims back to 2, giving "Ab".
  size_t end = 0;
  while (end < length && bytes[end] != 0) ++end;
  while (end > 0 && bytes[end - 1] == ' ') --end;
  std::string text;
  // Each Latin-1 byte is the Unicode code point of the same value, so bytes below 0x80 pass
  // through unchanged and higher ones become a two-byte UTF-8 sequence; the result is at most
  // twice `length` bytes.
  for (size_t i = 0; i < end; ++i) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
    } else {
      // The lead byte takes the top two bits, which for 0x80 to 0xFF are 2 or 3, giving 0xC2 or
      // 0xC3; the trail byte takes the low six bits. Example: 0xE9 gives 0xC3 0xA9.
      text.push_back(static_cast<char>(0xC0 | (b >> 6)));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return text;
}

// Builds a text row whose shown value and typed text hold the same trimmed UTF-8 string; the typed
// copy is read back from the value the constructor stored, so the two stay equal. Nothing here
// cuts the text, but the widest field is only 30 bytes.
FieldItem TextRow(const char* name, const uint8_t* bytes, size_t length) {
  FieldItem item(name, Latin1Field(bytes, length));
  item.type = "text";
  item.typed.kind = TypedValue::Kind::kText;
  item.typed.text = *item.value;
  return item;
}

// Builds an unsigned 8-bit row shown as the decimal number, followed by the name in parentheses
// when `enumName` is not empty. std::to_string receives the byte promoted to an integer, so it
// prints digits rather than a character. Example: genre 17 shows "17 (Rock)", genre 255 shows
// "255".
FieldItem ByteRow(const char* name, uint8_t value, std::string_view enumName) {
  std::string text = std::to_string(value);
  if (!enumName.empty()) text += " (" + std::string(enumName) + ")";
  FieldItem item(name, std::move(text));
  item.type = "u8";
  item.typed.kind = TypedValue::Kind::kUnsigned;
  // The typed value keeps the raw number, widened into the bits field, apart from the display
  // text.
  item.typed.bits = value;
  // The name is set only when there is one, so a byte without a name leaves enumName untouched.
  if (!enumName.empty()) item.enumName = std::string(enumName);
  return item;
}

// Serves rows decoded in full beforehand: the tag is small and fixed, so nothing is left to decode
// lazily, unlike rows that read the file when asked.
class Id3v1Rows final : public FieldRows {
 public:
  explicit Id3v1Rows(std::vector<FieldItem> rows) : rows_(std::move(rows)) {}
  // Six rows, or seven when the comment holds a track number.
  uint64_t size() const override { return rows_.size(); }
  // Returns a copy of the stored row; `index` must be below size(), since operator[] on the vector
  // does not check it.
  FieldItem Row(uint64_t index) override { return rows_[index]; }

 private:
  // Filled once in the constructor and never changed afterwards.
  std::vector<FieldItem> rows_;
};

}  // namespace

// Only numbers below the table's 192 entries have a name; 192 to 255, including 255 for no genre,
// give an empty view, which ByteRow then shows without a name.
std::string_view Id3v1Genre(uint8_t genre) {
  return genre < kGenres.size() ? kGenres[genre] : std::string_view();
}

// Reads the tag once and builds every row from that copy. The byte at `offset` must be the start
// of "TAG": the mark itself is skipped without being checked.
std::unique_ptr<FieldRows> MakeId3v1Rows(riff::ByteSource& source, uint64_t offset) {
  // Zero-filled first, so any byte the read does not fill reads as zero, which a text field takes
  // as its end.
  std::array<uint8_t, kTagSize> tag{};
  source.ReadAt(offset, tag.data(), tag.size());
  // Field offsets below are counted from here: title 0, artist 30, album 60, year 90, comment 94
  // and genre 124, that is tag bytes 3, 33, 63, 93, 97 and 127.
  const uint8_t* fields = tag.data() + 3;  // after "TAG"
  std::vector<FieldItem> rows;
  rows.push_back(TextRow("Title", fields, 30));
  rows.push_back(TextRow("Artist", fields + 30, 30));
  rows.push_back(TextRow("Album", fields + 60, 30));
  rows.push_back(TextRow("Year", fields + 90, 4));
  // ID3v1.1: a NUL before a last byte that is not ends the comment at 28 bytes, and the
  // last byte is the track number.
  const uint8_t* comment = fields + 94;
  // Comment bytes 28 and 29 are tag bytes 125 and 126. A track of 0 cannot be told apart from a
  // plain ID3v1 comment that ends in NULs, so it counts as no track. Example: a comment ending
  // 0x00, 0x07 gives a 28-byte comment and a Track row of 7.
  const bool hasTrack = comment[28] == 0 && comment[29] != 0;
  // Without a track all 30 bytes are decoded; a NUL inside still ends the text early.
  rows.push_back(TextRow("Comment", comment, hasTrack ? 28 : 30));
  // An empty name, so the track shows as the bare number.
  if (hasTrack) rows.push_back(ByteRow("Track", comment[29], {}));
  // The genre's name comes from the table when its number has one.
  rows.push_back(ByteRow("Genre", fields[124], Id3v1Genre(fields[124])));
  // The rows move into the holder; neither `source` nor the buffer is needed afterwards.
  return std::make_unique<Id3v1Rows>(std::move(rows));
}

}  // namespace inspector
