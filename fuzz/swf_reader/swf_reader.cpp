// The SWF reading primitives: the whole input as a movie file, then every
// tag body read with the records the importers read, picked by the tag code.
// Reading past the data must raise, never read outside it.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/VantorError.h"
#include "swf/SWFReader.h"

using namespace vantor;

namespace {

// Cuts a movie into tag bodies and runs one group of record reads over each, chosen by the tag
// code modulo 8, so code 10 reads export names. Values read are dropped unless they size a later
// read. An error inside a body ends that body only, while one in the tag walk itself ends the run.
void readRecords(SWFReader &body, int code, int version)
{
    std::vector<uint32_t> colours, ratios;
    QStringList names;
    switch (code % 8) {
    case 0:
        body.ReadRect();
        body.ReadMatrixRecord();
        body.ReadCXFormWithAlpha();
        break;
    case 1:
        body.GetUI(2);
        body.ReadMatrixTranslation();
        body.ReadGradientRecords(colours, ratios, code);
        break;
    case 2:
        body.ReadExportNames(version, names);
        break;
    case 3:
        body.GetString(version, 0, true);
        body.GetString(version, int(body.GetUI(1)), false);
        break;
    case 4:
        body.GetFloat();
        body.GetBytes(int(body.GetUI(2)));
        break;
    case 5:
        // The width is read before each end check, so a width of 0 still moves the reader on and
        // the loop ends.
        for (int n = int(body.GetBits(5)); !body.atEnd(); n = int(body.GetBits(5)))
            body.GetSBits(n);
        break;
    case 6:
        while (!body.atEnd()) {
            int inner = 0, length = 0;
            body.ReadTagHeader(inner, length);
            body.GetBytes(length);
        }
        break;
    default:
        body.ReadMatrixRecord();
        body.ReadGradientRecords(colours, ratios, 32);
        break;
    }
}

} // namespace

VANTOR_FUZZ_TARGET(swf_reader)
{
    SWFReader movie;
    SWFHeader header;
    try {
        header = movie.LoadMovie(fuzz::bytesOf(data, size));
    } catch (const VantorError &) {
        return 0;
    }
    try {
        while (!movie.atEnd()) {
            int code = 0, length = 0;
            movie.ReadTagHeader(code, length);
            // Code 0 is the SWF End tag; whatever follows it is left unread.
            if (code == 0)
                break;
            // A reader of its own confines the record reads to this body, and the movie already
            // stands at the next tag header however they end.
            SWFReader body(movie.GetBytes(length));
            try {
                readRecords(body, code, header.Version);
            } catch (const VantorError &) {
            }
        }
    } catch (const VantorError &) {
    }
    return 0;
}
