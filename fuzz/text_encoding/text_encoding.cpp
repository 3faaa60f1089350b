// The script encoding guess and the decoders: the detector over the head of
// the input, then the decoder with what it found and with every code under
// flags taken from the input.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/TextEncoding.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(text_encoding)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    int code = TextEncodingCode::Detect;
    std::uint32_t flags = 0;
    DetectTextEncodingOfHead(bytes.left(2048), bytes.size() > 2048, code, flags);
    (void)DecodeTextBytes(bytes, code, flags);

    static const std::uint32_t kFlags[] = {0,
                                           TextEncodingFlag::JISKatakana,
                                           TextEncodingFlag::JISShift,
                                           TextEncodingFlag::UTF8BOM,
                                           TextEncodingFlag::LittleEndianBOM,
                                           TextEncodingFlag::BigEndianBOM};
    const std::uint32_t chosen = size ? kFlags[data[0] % std::size(kFlags)] : 0;
    for (int c = TextEncodingCode::JIS; c <= TextEncodingCode::UTF7; ++c)
        (void)DecodeTextBytes(bytes, c, chosen);
    (void)NormalizeNewLine(QString::fromLatin1(bytes));
    return 0;
}
