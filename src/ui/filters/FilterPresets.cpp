/*
 * Builds both preset tables from text: a preset's numbers are written as rows of comma-separated
 * strings, which valuesOf joins and parses into an array of fixed size. Each row ends in a comma,
 * so the joined text still splits correctly where one row meets the next. Nothing is cached; a
 * call returns a new vector in table order.
 */
#include "ui/filters/FilterPresets.h"

#include "foundation/VBConvert.h"

#include <QStringList>

namespace vantor {

namespace {

// The rows joined, split at the commas; the first size items as singles.
template <std::size_t N>
std::array<float, N> valuesOf(const QStringList &rows)
{
    // The last row's comma leaves an empty item at the end, 26 items for a kernel of 25; the bound
    // N stops the loop before it.
    const QStringList items = rows.join(QString()).split(QLatin1Char(','));
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N && qsizetype(i) < items.size(); ++i)
        out[i] = vb::CSng(items[qsizetype(i)]);
    return out;
}

// A product of the monochrome row and a tone factor, through the decimal
// text of at most 15 digits, as single.
QString toned(double mono, double factor)
{
    return vb::CStr(mono * factor);
}

} // namespace

std::vector<ConvolutionPreset> InitConvolutionPresetTbl()
{
    struct Row {
        const char *name;
        const char *rows[5];
        float divisor, bias;
    };
    // Where the weights do not sum to 0 the divisor equals their sum, so flat areas keep their
    // brightness: ぼかし2 has 4 * 9 + 4 * 3 + 1 = 49. The two kernels with sum 0 would turn flat
    // areas black, so they carry the bias 128.
    static const Row table[] = {
        {"デフォルト", {"0,0,0,0,0,", "0,0,0,0,0,", "0,0,1,0,0,", "0,0,0,0,0,", "0,0,0,0,0,"}, 1, 0},
        {"ぼかし", {"0,0,0,0,0,", "0,1,1,1,0,", "0,1,1,1,0,", "0,1,1,1,0,", "0,0,0,0,0,"}, 9, 0},
        {"ぼかし2", {"9,0,3,0,9,", "0,0,0,0,0,", "3,0,1,0,3,", "0,0,0,0,0,", "9,0,3,0,9,"}, 49, 0},
        {"シャープ", {"0,0,0,0,0,", "0,-1,-1,-1,0,", "0,-1,10,-1,0,", "0,-1,-1,-1,0,", "0,0,0,0,0,"}, 2, 0},
        {"エンボス", {"0,0,0,0,0,", "0,1,1,0,0,", "0,1,0,-1,0,", "0,0,-1,-1,0,", "0,0,0,0,0,"}, 1, 128},
        {"カラー付きエンボス", {"0,0,0,0,0,", "0,1,1,0,0,", "0,1,1,-1,0,", "0,0,-1,-1,0,", "0,0,0,0,0,"}, 1, 0},
        {"エッジ", {"0,2,0,0,1,", "2,0,-4,0,0,", "0,-5,5,5,0,", "0,0,-4,0,0,", "0,0,-2,0,0,"}, 1, 128},
        {"輪郭", {"0,0,0,0,0,", "0,1,1,1,0,", "0,1,-7,1,0,", "0,1,1,1,0,", "0,0,0,0,0,"}, 1, 0},
    };
    std::vector<ConvolutionPreset> out;
    for (const Row &r : table) {
        QStringList rows;
        for (const char *row : r.rows)
            rows << QString::fromLatin1(row);
        out.push_back({QString::fromUtf8(r.name), valuesOf<25>(rows), r.divisor, r.bias});
    }
    return out;
}

std::vector<ColorMatrixPreset> InitColorMatrixPresetTbl()
{
    const QString monoRow = QStringLiteral("0.299,0.587,0.114,0,0,");
    const double mono[3] = {0.299, 0.587, 0.114};
    // Sepia: the monochrome rows toned red 0.94, green 0.78, blue 0.57.
    auto sepiaRow = [&](double factor) {
        // With the red factor 0.94 the weights become 0.28106, 0.55178 and 0.10716.
        return QStringLiteral("%1,%2,%3,0,0,")
            .arg(toned(mono[0], factor), toned(mono[1], factor), toned(mono[2], factor));
    };
    std::vector<ColorMatrixPreset> out;
    out.push_back({QStringLiteral("デフォルト"),
                   valuesOf<20>({QStringLiteral("1,0,0,0,0,"), QStringLiteral("0,1,0,0,0,"),
                                 QStringLiteral("0,0,1,0,0,"), QStringLiteral("0,0,0,1,0,")})});
    out.push_back({QStringLiteral("モノクロ"), valuesOf<20>({monoRow, monoRow, monoRow, QStringLiteral("0,0,0,1,0,")})});
    out.push_back({QStringLiteral("セピア"),
                   valuesOf<20>({sepiaRow(0.94), sepiaRow(0.78), sepiaRow(0.57), QStringLiteral("0,0,0,1,0,")})});
    // The fifth column is an offset added after the weights, so 200 becomes -200 + 255 = 55.
    out.push_back({QStringLiteral("反転"),
                   valuesOf<20>({QStringLiteral("-1,0,0,0,255,"), QStringLiteral("0,-1,0,0,255,"),
                                 QStringLiteral("0,0,-1,0,255,"), QStringLiteral("0,0,0,1,0,")})});
    return out;
}

} // namespace vantor
