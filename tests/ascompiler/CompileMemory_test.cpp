// The memory a compile takes beside its script, counted in bytes: the peak
// resident size above the one before, as the benchmark measures it.
#include "ResidentMemory.h"

#include "ascompiler/ActionCompiler.h"

#include <gtest/gtest.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The peak as a multiple of the script's text (UTF-16), -1 where the
// system does not tell it.
double peakPerScriptByte(const QString &script)
{
    const qint64 before = vantor::test::startPeak();
    const vantor::ActionCodeResult r = vantor::compileActionScript(script, 8);
    const qint64 peak = vantor::test::peakResidentBytes();
    EXPECT_TRUE(r.ok) << r.errorText.toStdString();
    if (before < 0 || peak < 0)
        return -1;
    return double(peak - before) / (double(script.size()) * 2);
}

// Top-level statements only, as a frame's script is.
QString frameCode(int blocks)
{
    QString s;
    for (int i = 0; i < blocks; ++i) {
        s += QStringLiteral("o%1 = {name:\"item%1\", list:[1, 2, 3]};\n").arg(i);
        s += QStringLiteral("if (o%1.list.length > 2) { _root.mc%1._x = o%1.list[0] * 2; } else { trace(\"n=\" + i); }\n").arg(i);
        s += QStringLiteral("for (var k = 0; k < 3; k++) { total += k; }\n");
        s += QStringLiteral("with (o%1) { gotoAndPlay(\"label%1\"); }\n").arg(i);
    }
    return s;
}

// Functions, each followed by a statement that uses it.
QString functionCode(int functions)
{
    QString s;
    for (int i = 0; i < functions; ++i) {
        s += QStringLiteral("function step%1(a, b) { var t = 0; for (var k = 0; k < a; k++) { t += k * b; } return t; }\n").arg(i);
        s += QStringLiteral("o%1 = {name:\"item%1\", f:step%1};\n").arg(i);
    }
    return s;
}

} // namespace

TEST(CompileMemory, PeakStaysASmallMultipleOfTheScript)
{
    if (kSanitized)
        GTEST_SKIP() << "the sanitizer's own memory hides the compile's";
    // About 8 MB of text each: far above the pages a compile touches anyway.
    constexpr double kBound = 4.0;
    const double frame = peakPerScriptByte(frameCode(20000));
    const double functions = peakPerScriptByte(functionCode(25000));
    if (frame < 0 || functions < 0)
        GTEST_SKIP() << "no /proc/self/status";
    EXPECT_LE(frame, kBound);
    EXPECT_LE(functions, kBound);
    RecordProperty("frame_code_peak_per_byte", std::to_string(frame));
    RecordProperty("function_code_peak_per_byte", std::to_string(functions));
}
