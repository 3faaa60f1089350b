// The CSV table parses any text: the whole input as CP932, in the default
// dialect and in one with the quote and separator taken from the input, and
// writes back what it read.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/clsCSV.h"
#include "platform/codepage.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(csv)
{
    const QString text = codepage::fromAnsi(fuzz::bytesOf(data, size));
    clsCSV csv;
    csv.setText(text);
    const QString written = csv.Text();
    csv.setText(written);
    (void)csv.GetSelText(1, 1, -1, -1);

    if (size >= 2) {
        clsCSV dialect;
        dialect.setQuoteCode(data[0]);
        dialect.setSeparateCode(data[1]);
        dialect.setText(text.mid(2));
        (void)dialect.Text();
        (void)dialect.SeekColumn(QStringLiteral("*a?[0-9]*"), 0, 0, false);
    }
    return 0;
}
