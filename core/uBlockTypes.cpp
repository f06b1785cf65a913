/*
 * Holds the fixed catalogue of 256 block types and finds a type by its tag. The rows are plain
 * constants; the registry's constructor copies them into its array of specs and enters each spec's
 * address in a map by tag. A lookup tries that map first, then accepts a numbered file extension,
 * and otherwise falls back to the unknown type. BlockTypes builds the one shared registry on its
 * first call, and nothing here changes it afterwards, so callers may keep the pointers they get
 * from it.
 */
#include "uBlockTypes.h"

#include <cstdlib>

namespace {

// Holds just literals and numbers, so the table is initialised at compile time and is complete
// before any constructor runs. That lets BlockTypes be called even while other globals are still
// being set up.
struct TBlockTypeRow {
    // Spelled exactly as it is looked up, trailing blanks and case included. "BM  " (138) and "BM"
    // (197) are different types, and so are "IMUS" (87) and "iMUS" (125). Rows for bundle entries
    // start with a period and are in upper case, which is why the bundle listings convert an
    // extension to upper case before they look it up.
    const char *Tag;
    const char *Description;
    // A rule number, not a size; TAnalyzer::GetBlockSize works out the size of a block by it.
    // Related types share a rule: the rows whose tag starts with a period have 9, the two-letter
    // tags 10, and the v1_ and v2_ tags 12. A new row of one of these families needs its family's
    // number.
    uint8_t SizeRule;
    // Chosen separately from the size rule: FOBJ, IACT and PSAD share size rule 3 but have the
    // layouts 0, 5 and 4. A change to one of the two numbers therefore doesn't call for a change
    // to the other.
    uint8_t ChildLayout;
    // Signed because row 0 holds -1. Types may share an icon, as the rows IM00 to IM0F do with 25,
    // so it can't be used to identify a type.
    int32_t ImageIndex;
};

// Tag, description, size rule, child layout and icon of every block type;
// the row number is the type's number.
const TBlockTypeRow kBlockTypeTable[256] = {
    {"null", "", 0, 2, -1}, // 0
    {"LECF", "LucasArts Entertainment Company File", 1, 3, 6}, // 1
    {"LOFF", "Room Offset Table", 1, 3, 44}, // 2
    {"LFLF", "LucasArts File Format", 1, 3, 58}, // 3
    {"ROOM", "Room", 1, 3, 38}, // 4
    {"RMHD", "Room Header", 1, 3, 35}, // 5
    {"CYCL", "Color Cycle Parameters", 1, 3, 12}, // 6
    {"TRNS", "Transparency", 1, 3, 46}, // 7
    {"EPAL", "EGA Palette", 1, 3, 34}, // 8
    {"BOXD", "Box Description", 1, 3, 4}, // 9
    {"BOXM", "Box Matrix", 1, 3, 5}, // 10
    {"CLUT", "Color LookUp Table", 1, 3, 34}, // 11
    {"SCAL", "Scaling Parameters", 1, 3, 40}, // 12
    {"PALS", "Palettes", 1, 3, 56}, // 13
    {"WRAP", "Wrapper", 1, 3, 60}, // 14
    {"OFFS", "Wrapper Offsets", 1, 0, 44}, // 15
    {"APAL", "A? Palette", 1, 3, 34}, // 16
    {"RMIM", "Room Image", 1, 3, 37}, // 17
    {"OBIM", "Object Image", 1, 3, 33}, // 18
    {"RMSC", "Room Scripts", 1, 3, 57}, // 19
    {"RMIH", "Room Image Header", 1, 3, 36}, // 20
    {"IMHD", "Image Header", 1, 3, 26}, // 21
    {"IM00", "Image", 1, 3, 25}, // 22
    {"IM01", "Image", 1, 3, 25}, // 23
    {"IM02", "Image", 1, 3, 25}, // 24
    {"IM03", "Image", 1, 3, 25}, // 25
    {"IM04", "Image", 1, 3, 25}, // 26
    {"IM05", "Image", 1, 3, 25}, // 27
    {"IM06", "Image", 1, 3, 25}, // 28
    {"IM07", "Image", 1, 3, 25}, // 29
    {"IM08", "Image", 1, 3, 25}, // 30
    {"IM09", "Image", 1, 3, 25}, // 31
    {"IM0A", "Image", 1, 3, 25}, // 32
    {"IM0B", "Image", 1, 3, 25}, // 33
    {"IM0C", "Image", 1, 3, 25}, // 34
    {"IM0D", "Image", 1, 3, 25}, // 35
    {"IM0E", "Image", 1, 3, 25}, // 36
    {"IM0F", "Image", 1, 3, 25}, // 37
    {"IMAG", "Image", 1, 3, 25}, // 38
    {"SMAP", "Pixelmap", 1, 3, 42}, // 39
    {"BSTR", "Blast <something>?", 1, 3, 42}, // 40
    {"ZPLN", "Z Plane?", 1, 3, 52}, // 41
    {"ZSTR", "Z Buffer String?", 1, 3, 52}, // 42
    {"BOMP", "Blast Object Map", 1, 3, 42}, // 43
    {"ZP00", "Z Plane?", 1, 3, 52}, // 44
    {"ZP01", "Z Plane?", 1, 3, 52}, // 45
    {"ZP02", "Z Plane?", 1, 3, 52}, // 46
    {"ZP03", "Z Plane?", 1, 3, 52}, // 47
    {"ZP04", "Z Plane?", 1, 3, 52}, // 48
    {"OBCD", "Object Code", 1, 3, 57}, // 49
    {"CDHD", "Code Header", 1, 3, 7}, // 50
    {"VERB", "Verbs", 1, 3, 50}, // 51
    {"OBNA", "Object Name", 1, 3, 45}, // 52
    {"EXCD", "Exit Script", 1, 3, 22}, // 53
    {"ENCD", "Entry Script", 1, 3, 21}, // 54
    {"NLSC", "Number of Local Scripts", 1, 3, 44}, // 55
    {"LSCR", "Local Script", 1, 3, 41}, // 56
    {"SCRP", "Script", 1, 3, 41}, // 57
    {"SOUN", "Sound", 1, 3, 59}, // 58
    {"SOU ", "Sound", 7, 3, 59}, // 59
    {"ADL ", "Adlib MIDI", 2, 3, 31}, // 60
    {"SBL ", "SoundBlaster Wave File", 2, 3, 16}, // 61
    {"ROL ", "Roland MT-32 MIDI", 2, 3, 31}, // 62
    {"SPK ", "PC Speaker MIDI", 2, 3, 31}, // 63
    {"GMD ", "General MIDI", 2, 3, 31}, // 64
    {"MIDI", "General MIDI", 2, 3, 31}, // 65
    {"VCTL", "Voice - Creative Labs File", 1, 3, 15}, // 66
    {"VTTL", "Voice?", 1, 3, 15}, // 67
    {"VTLK", "Voice Talk???", 1, 3, 15}, // 68
    {"Crea", "Creative Labs Voice File", 11, 0, 16}, // 69
    {"AKOS", "Actor Costume", 1, 3, 11}, // 70
    {"AKHD", "Actor Header", 1, 3, 10}, // 71
    {"AKPL", "Actor Palette", 1, 3, 34}, // 72
    {"RGBS", "RGB Values", 1, 3, 34}, // 73
    {"AKSQ", "Actor Sequences", 1, 3, 47}, // 74
    {"AKCH", "Actor Channels", 1, 3, 7}, // 75
    {"AKOF", "Actor Cel Offsets", 1, 3, 44}, // 76
    {"AKCI", "Actor Cel Info", 1, 3, 47}, // 77
    {"AKCD", "Actor Cel Data", 1, 3, 41}, // 78
    {"COST", "Costume", 1, 3, 11}, // 79
    {"CHAR", "Character Set", 1, 3, 8}, // 80
    {"SAVE", "Savegame", 1, 3, 39}, // 81
    {"SG09", "Grim Fandango Savegame", 1, 3, 39}, // 82
    {"VARS", "Savegame Variables", 1, 3, 49}, // 83
    {"SNDD", "Savegame Sound <something>?", 1, 3, 27}, // 84
    {"GLOB", "Savegame Global", 1, 3, 23}, // 85
    {"USED", "Savegame <something>", 1, 3, 48}, // 86
    {"IMUS", "Savegame iMUSE Info", 1, 3, 27}, // 87
    {"MSCR", "Savegame <something>", 1, 3, 47}, // 88
    {"RNAM", "Room Names", 1, 0, 44}, // 89
    {"MAXS", "Maxima", 1, 0, 2}, // 90
    {"DROO", "Directory of Rooms", 1, 0, 18}, // 91
    {"DRSC", "Directory of Room Scripts", 1, 0, 19}, // 92
    {"DSCR", "Directory of Scripts", 1, 0, 19}, // 93
    {"DSOU", "Directory of Sound", 1, 0, 20}, // 94
    {"DCOS", "Directory of Costumes", 1, 0, 14}, // 95
    {"DCHR", "Directory of Character Sets", 1, 0, 13}, // 96
    {"DOBJ", "Directory of Objects", 1, 0, 17}, // 97
    {"AARY", "<something> Array?", 1, 0, 47}, // 98
    {"ANAM", "<something> Name?", 1, 0, 47}, // 99
    {"FLUP", "<fomething> Lookup?", 2, 3, 47}, // 100
    {"ANIM", "SMUSH Animation File", 2, 3, 55}, // 101
    {"AHDR", "SMUSH Animation Header", 2, 3, 1}, // 102
    {"FRME", "SMUSH Frame", 2, 3, 55}, // 103
    {"FOBJ", "SMUSH Frame Object", 3, 0, 32}, // 104
    {"IACT", "SMUSH iMUSE <something>", 3, 5, 24}, // 105
    {"NPAL", "SMUSH New Palette", 2, 0, 34}, // 106
    {"FTCH", "SMUSH Fetch", 2, 0, 47}, // 107
    {"STOR", "SMUSH Store", 2, 0, 47}, // 108
    {"XPAL", "SMUSH Crossfade Palette", 2, 0, 34}, // 109
    {"PSAD", "SMUSH Audio?", 3, 4, 24}, // 110
    {"SAUD", "SMUSH Audio?", 7, 3, 24}, // 111
    {"STRK", "SMUSH Audio Track?", 2, 3, 24}, // 112
    {"SDAT", "SMUSH Audio Data?", 7, 3, 24}, // 113
    {"TRES", "SMUSH Text Resource", 2, 3, 45}, // 114
    {"SANM", "SMUSH Animation", 2, 3, 55}, // 115
    {"SHDR", "SMUSH Header", 2, 3, 1}, // 116
    {"FLHD", "SMUSH FLObject Header?", 2, 3, 1}, // 117
    {"Bl16", "SMUSH Blocky16?", 2, 3, 1}, // 118
    {"Wave", "SMUSH Wave", 2, 3, 1}, // 119
    {"ANNO", "SMUSH Annotation", 2, 3, 47}, // 120
    {"LABN", "LucasArts Bundle", 7, 6, 6}, // 121
    {"LB83", "LucasArts Bundle 8.3 Format", 1, 7, 6}, // 122
    {"MCMP", "Compression Map", 8, 0, 9}, // 123
    {"COMP", "Compression Map", 8, 0, 9}, // 124
    {"iMUS", "iMUSE Digital Sound", 7, 3, 59}, // 125
    {"MAP ", "iMUSE Map", 2, 3, 29}, // 126
    {"FRMT", "iMUSE Sound Format", 2, 0, 51}, // 127
    {"JUMP", "iMUSE Jump Hook", 2, 0, 27}, // 128
    {"REGN", "iMUSE Region", 2, 0, 27}, // 129
    {"TEXT", "iMUSE Text / SMUSH Text", 4, 0, 45}, // 130
    {"STOP", "iMUSE Stop Hook", 2, 0, 27}, // 131
    {"SYNC", "iMUSE Voice Synchronization", 2, 3, 43}, // 132
    {"DATA", "iMUSE Sound Data", 7, 3, 16}, // 133
    {"LDOM", "3D Model", 7, 3, 0}, // 134
    {"FYEK", "Keyframe", 7, 3, 28}, // 135
    {"MAT ", "Material", 7, 3, 30}, // 136
    {"RIFF", "(Compressed) RIFF Wave File", 7, 0, 16}, // 137
    {"BM  ", "Bitmap", 7, 3, 25}, // 138
    {"CMP ", "Color Map", 7, 3, 34}, // 139
    {"BUND", "BtM Bundle", 2, 3, 6}, // 140
    {"BNHD", "BtM Bundle Header", 2, 3, 44}, // 141
    {"BNDT", "BtM Bundle Data", 2, 8, 6}, // 142
    {"TIL0", "Tile", 5, 3, 25}, // 143
    {".IMU", "Compressed(?) iMUSE Cue", 9, 9, 59}, // 144
    {".IMC", "Compressed iMUSE Cue", 9, 9, 59}, // 145
    {".IMX", "Compressed iMUSE Cue", 9, 9, 59}, // 146
    {".WAV", "Compressed .WAV File", 9, 9, 59}, // 147
    {".LIP", "Lip Synchronization", 9, 9, 43}, // 148
    {".3DO", "3D Object", 9, 0, 0}, // 149
    {".COS", "Costume", 9, 0, 11}, // 150
    {".MAT", "Material", 9, 0, 30}, // 151
    {".KEY", "Keyframe", 9, 0, 54}, // 152
    {".BM", "Bitmap", 9, 0, 53}, // 153
    {".ZBM", "Z Buffer Map", 9, 0, 52}, // 154
    {".CMP", "Color Map", 9, 0, 34}, // 155
    {".SET", "Set (Room Setup)", 9, 0, 35}, // 156
    {".TXT", "Plain Text", 9, 0, 45}, // 157
    {".SNM", "SMUSH Animation", 9, 9, 55}, // 158
    {".LUA", "Compiled LUA Script", 9, 0, 41}, // 159
    {".LAF", "LucasArts Font", 9, 0, 8}, // 160
    {".XXX", "Voice?", 9, 9, 59}, // 161
    {".S", "BtM Script", 9, 9, 41}, // 162
    {".SLB", "SweetView Script", 9, 9, 41}, // 163
    {".JPG", "JPEG Image", 9, 9, 25}, // 164
    {".SAD", "SMUSH Audio", 9, 9, 59}, // 165
    {".ZNM", "ZLib Compressed SMUSH Animation", 9, 9, 55}, // 166
    {".CSV", "?", 9, 9, 44}, // 167
    {".CSI", "?", 9, 9, 44}, // 168
    {".GCF", "Font Info?", 9, 9, 8}, // 169
    {".SPR", "Font Info?", 9, 9, 8}, // 170
    {".BMP", "Bitmap", 9, 9, 25}, // 171
    {".WM", "Voice file", 9, 9, 16}, // 172
    {".BAF", "3D Model?", 9, 9, 0}, // 173
    {".COSB", "Binary Costume", 9, 9, 11}, // 174
    {".TGA", "TrueVision Targa Image File", 9, 0, 25}, // 175
    {".MESHB", "Binary 3D Mesh", 9, 0, 0}, // 176
    {".SETB", "Binary Set (Room Setup)", 9, 9, 38}, // 177
    {".SKLB", "Binary Skeleton", 9, 9, 0}, // 178
    {".AIF", "Audio Interchangeable File Format", 9, 0, 59}, // 179
    {".SUR", "Surface?", 9, 0, 30}, // 180
    {".ANIM", "3D Animation Key?", 9, 9, 28}, // 181
    {".ANIMB", "Binary 3D Animation Key?", 9, 0, 28}, // 182
    {".TIL", "BEEGEE Til (Background)", 9, 0, 37}, // 183
    {".TAB", "Language Table", 9, 0, 45}, // 184
    {".TTF", "TrueType Font", 9, 0, 8}, // 185
    {".WVC", "VIMA Compressed WAV file", 9, 9, 59}, // 186
    {".SPRB", "Binary Sprite?", 9, 9, 47}, // 187
    {".???", "Unknown LAB/BUN File Type!", 9, 9, 47}, // 188
    {"LE", "LucasArts Entertainment Company File", 10, 10, 6}, // 189
    {"FO", "File Offsets", 10, 10, 44}, // 190
    {"LF", "LucasArts File Format", 10, 11, 58}, // 191
    {"RO", "Room", 10, 10, 38}, // 192
    {"HD", "Room Header", 10, 10, 35}, // 193
    {"CC", "Color Cycle Parameters", 10, 10, 12}, // 194
    {"SP", "?", 10, 0, 47}, // 195
    {"BX", "Box Description and Matrix", 10, 10, 4}, // 196
    {"BM", "Bitmap", 10, 10, 37}, // 197
    {"PA", "Palette", 10, 10, 34}, // 198
    {"SA", "Unknown", 10, 0, 47}, // 199
    {"OI", "Object Image", 10, 10, 33}, // 200
    {"SO", "Sound", 10, 10, 59}, // 201
    {"WA", "Wave?", 10, 10, 16}, // 202
    {"AD", "Adlib?", 10, 10, 31}, // 203
    {"SC", "Script", 10, 10, 41}, // 204
    {"NL", "Script?", 10, 10, 41}, // 205
    {"SL", "Script?", 10, 10, 41}, // 206
    {"OC", "Object Code?", 10, 10, 41}, // 207
    {"EN", "Entry Script", 10, 10, 21}, // 208
    {"EX", "Exit Script", 10, 10, 22}, // 209
    {"LC", "Number of Local Scripts", 10, 10, 44}, // 210
    {"LS", "Local Script", 10, 10, 41}, // 211
    {"CO", "Costume", 10, 10, 11}, // 212
    {"AM", "Some Amiga Specific Block", 10, 10, 3}, // 213
    {"RN", "Room Names", 10, 10, 44}, // 214
    {"0R", "Directory of Rooms", 10, 10, 18}, // 215
    {"0S", "Directory of Scripts", 10, 10, 19}, // 216
    {"0N", "Directory of Sounds", 10, 10, 20}, // 217
    {"0C", "Directory of Costumes", 10, 10, 14}, // 218
    {"0O", "Directory of Objects", 10, 10, 17}, // 219
    {"v1_DROO", "Directory of Rooms", 12, 12, 18}, // 220
    {"v1_DSCR", "Directory of Scripts", 12, 12, 19}, // 221
    {"v1_DSOU", "Directory of Sounds", 12, 12, 20}, // 222
    {"v1_DCOS", "Directory of Costumes", 12, 12, 14}, // 223
    {"v1_DOBJ", "Directory of Objects", 12, 12, 17}, // 224
    {"v1_ROOM", "Room", 12, 12, 38}, // 225
    {"v1_RMHD", "Room Header", 12, 12, 35}, // 226
    {"v1_BOXD", "Unknown", 12, 12, 4}, // 227
    {"v1_BOXM", "Box matrices", 12, 12, 5}, // 228
    {"v1_RMIMChars", "Background image character data", 12, 12, 37}, // 229
    {"v1_RMIM", "Background image", 12, 12, 37}, // 230
    {"v1_CLUT", "Palette", 12, 12, 34}, // 231
    {"v1_ZPLN", "Z Planes", 12, 12, 52}, // 232
    {"v1_ZPLNChars", "Z Planes character data", 12, 12, 52}, // 233
    {"v1_OBIM", "Object Image", 12, 12, 33}, // 234
    {"v1_OBCD", "Object Code", 12, 12, 41}, // 235
    {"v1_EXCD", "Exit Script", 12, 12, 22}, // 236
    {"v1_ENCD", "Entry Script", 12, 12, 21}, // 237
    {"v1_SCRP", "Script", 12, 12, 41}, // 238
    {"v1_SOUN", "Sound", 12, 12, 51}, // 239
    {"v1_COST", "Costume", 12, 12, 11}, // 240
    {"v1_Unknown5", "Unknown", 12, 12, 47}, // 241
    {"v1_Unknown", "Totally Unknown", 12, 12, 47}, // 242
    {"v2_DROO", "Directory of Rooms", 12, 12, 18}, // 243
    {"v2_DSCR", "Directory of Scripts", 12, 12, 19}, // 244
    {"v2_DSOU", "Directory of Sounds", 12, 12, 20}, // 245
    {"v2_DCOS", "Directory of Costumes", 12, 12, 14}, // 246
    {"v2_DOBJ", "Directory of Objects", 12, 12, 17}, // 247
    {"PLIB", "<Something> Library?", 1, 3, 47}, // 248
    {"LHDR", "Library Header?", 2, 3, 47}, // 249
    {"PDAT", "<Something> Data?", 1, 3, 47}, // 250
    {"PTCH", "?", 1, 3, 47}, // 251
    {"PHDR", "?", 2, 3, 47}, // 252
    {"AMI ", "Amiga MIDI file", 2, 3, 31}, // 253
    {"RCNE", "Encrypted Language file", 7, 0, 45}, // 254
    {"????", "Unknown Block Type!", 0, 0, 47}, // 255
};

// A period followed by up to three characters that read as a number other
// than -1: the extension of a numbered bundle entry.
bool isNumberedExtension(const std::string &tag)
{
    // The test for an empty tag protects both the access to tag[0] and the substr below, which
    // would throw if it started past the end of the text.
    if (tag.empty() || tag[0] != '.')
        return false;
    // Characters after the third are not looked at, so ".1234" is judged by "123" and accepted. A
    // lone period gives an empty text here, not an exception, because substr may start exactly at
    // the end.
    std::string digits = tag.substr(1, 3);
    if (digits.empty())
        return false;
    size_t i = 0;
    // One leading sign is accepted, so ".-7" and ".+12" count as numbered.
    if (digits[0] == '-' || digits[0] == '+')
        i = 1;
    // A sign with no digit after it is not a number.
    if (i >= digits.size())
        return false;
    // Every remaining character must be a digit: ".001" passes, ".12A" and ".1-2" don't. The check
    // is needed because atoi stops quietly at the first other character and would read "12A" as
    // 12.
    for (size_t k = i; k < digits.size(); ++k)
        if (digits[k] < '0' || digits[k] > '9')
            return false;
    // With three characters at most the value lies between -99 and 999, so atoi can't overflow.
    // Both ".-1" and ".-01" are rejected here, while ".000" is accepted.
    return std::atoi(digits.c_str()) != -1;
}

} // namespace

// The map keeps addresses of elements of specs_, so those elements must stay where they are for
// the registry's whole life. A copied registry would have a map that still points into the array
// of the first one.
TBlockTypeRegistry::TBlockTypeRegistry()
{
    // The counter is an int because a uint8_t wraps from 255 to 0 and would never end the loop.
    // The table needs all 256 rows: a row left out at the end would have a null Tag, which can't
    // be assigned to a string.
    for (int i = 0; i < 256; ++i) {
        const TBlockTypeRow &row = kBlockTypeTable[i];
        TBlockSpec &spec = specs_[i];
        // A type's number is simply its row, so a row put in the middle renumbers every type after
        // it. Code that works with fixed numbers depends on this order: listEarlyPseudoBlock, for
        // one, compares Index with btV1ROOM to recognise a room. Changing a row in place keeps the
        // numbers as they are.
        spec.Index = static_cast<uint8_t>(i);
        spec.Tag = row.Tag;
        spec.Description = row.Description;
        spec.SizeRule = row.SizeRule;
        spec.ChildLayout = row.ChildLayout;
        spec.ImageIndex = row.ImageIndex;
        // Comes after the tag is set, since the tag is the key. The tags in the table all differ,
        // and a new one must differ too, or one of the two rows could not be found by its tag.
        byTag_.emplace(spec.Tag, &spec);
    }
}

// Goes from the most exact match to the least. ".LUA" is found in the map as row 159, ".042" is in
// no row but reads as a number, and ".QQQ" is neither and ends as unknown. The text is compared as
// given, so changing case or cutting an extension to length is up to the caller.
const TBlockSpec *TBlockTypeRegistry::FindSpec(const std::string &tag) const
{
    auto it = byTag_.find(tag);
    if (it != byTag_.end())
        return it->second;
    // Tested after the map, so a row with a tag of its own takes precedence over the general
    // numbered type.
    if (isNumberedExtension(tag))
        return NumberedExtensionSpec();
    // An unknown tag is an ordinary result, not an error. The bundle listings use the returned
    // spec without a null check, so this last step must go on giving them a spec.
    return UnknownSpec();
}

// The specs belong to the registry and live until the program ends. TAnalyzer holds its registry
// by reference, and blocks refer to their spec in the same lasting way, so neither has to free or
// copy anything.
const TBlockTypeRegistry &BlockTypes()
{
    // A local static is built when control first reaches it, and the language makes other threads
    // wait until that is done. Later calls just return the same object, so a spec's address is the
    // same for every caller and can be compared.
    static const TBlockTypeRegistry registry;
    return registry;
}
