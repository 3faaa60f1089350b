#pragma once
// What the decoders tell LastDecodeFailure (imaging.h) when they give no image.
#include <QString>

namespace vantor::imaging {

// The reason as it stands (empty: the file was read).
void noteDecodeFailure(const QString &why);
// The bytes are not an image of the format ("BMP", "PNG", ...).
void noteFormatFailure(const char *format);
// The image is larger than a bitmap may be.
void noteTooLargeImage();

} // namespace vantor::imaging
