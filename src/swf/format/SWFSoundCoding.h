#pragma once
// The codings a SWF sound tag names in the high four bits of its format byte
// (DefineSound, SoundStreamHead). The player decodes by them and the
// project's sound formats are these numbers, so both read them from here.

namespace vantor {

struct SWFSoundCoding {
    enum : int {
        NativePcm = 0, // uncompressed, in the player's own byte order
        Adpcm = 1,
        Mp3 = 2,
        LittleEndianPcm = 3,
        Nellymoser16k = 4,
        Nellymoser8k = 5,
        Nellymoser = 6,
        Speex = 11,
    };
};

} // namespace vantor
