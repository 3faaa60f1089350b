/*
 * Checks the settings getters and setters against app.ini from both sides: the value a getter
 * returns and the raw text that lies in the file. The helper functions build a table of KeyCase
 * rows, and the tests of defaults and of storing walk that table, so a new key joins them by
 * adding one row. The tests of odd or out-of-range text put a small file in place by hand and call
 * one getter on it. The samples depend on a shared counter, which is reset whenever the table is
 * built.
 */
#include "foundation/AppIniTestFolder.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"
#include "platform/profile.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QVariant>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Adds to the base fixture a second way to read a key, one that goes past the getters under test.
class Settings : public vantor::testing::AppIniTestFolder {
protected:
    static QString stored(const QString &section, const QString &key)
    {
        return GetPrivateProfileString(section, key, QStringLiteral("<none>"), 1000, AppIniPath());
    }
};

// One key of the store: how to read it, its default, a value other than the
// default and the text that value is stored as.
struct KeyCase {
    QString section, key;
    // The result is wrapped in a QVariant so that bool, qint32, float and QString keys fit in one
    // vector and one loop can compare them.
    std::function<QVariant()> get;
    // The setter with its sample already bound. Building a row writes nothing; the file changes
    // when this is called.
    std::function<void()> writeSample;
    QVariant def, sample;
    QString storedText;
};

// Raised by integer() and colour() just before they use it, and put back to 0 by allKeys(). Adding
// a row of either kind therefore shifts the samples of the rows after it.
int serial = 0; // makes the samples of keys of one form differ

// The other helpers choose a sample and its stored text and end up here. T fixes the type that
// goes into the QVariant for the getter, the default and the sample alike, so the three compare as
// the same type.
template <typename T, typename Set>
KeyCase make(const char *section, const QString &key, std::function<T()> get, Set set, T def, T sample,
             const QString &storedText)
{
    // The getter, the setter and the sample are captured by value, because the row outlives this
    // call.
    return {QString::fromLatin1(section), key, [get] { return QVariant::fromValue(get()); },
            [set, sample] { set(sample); }, QVariant::fromValue(def), QVariant::fromValue(sample), storedText};
}

// For whole-number keys whose getter hands back what is stored, negative numbers included. A key
// that refuses values below some limit belongs in ranged(), since the sample made here would read
// as its default.
template <typename Set>
KeyCase integer(const char *section, const QString &key, std::function<qint32()> get, Set set, qint32 def)
{
    // Negative and different for each key. DefaultPreview has the default 0 and is the fifth row
    // to raise serial, so its sample is -(0 + 7 + 5) = -12; SymbolFrameWidth comes next with
    // -(3480 + 7 + 6) = -3493.
    const qint32 sample = -(def + 7 + ++serial);
    return make<qint32>(section, key, get, set, def, sample, QString::number(sample));
}
// Takes a plain getter function, as most rows pass one. The explicit std::function in the call
// selects the overload above; the bare pointer would select this one again and recurse.
template <typename Set>
KeyCase integer(const char *section, const char *key, qint32 (*get)(), Set set, qint32 def)
{
    return integer(section, QString::fromLatin1(key), std::function<qint32()>(get), set, def);
}

// A key with a range: the sample lies inside it.
KeyCase ranged(const char *section, const char *key, qint32 (*get)(), void (*set)(qint32), qint32 def, qint32 sample)
{
    // The sample is given by hand because a derived one could fall outside the range, and the
    // getter would then return the default. Some samples sit right at a limit: CanvasWidth takes
    // 1, and the range test further down has 0 refused.
    return make<qint32>(section, QString::fromLatin1(key), std::function<qint32()>(get), set, def, sample,
                        QString::number(sample));
}

// The sample is the opposite of the default, so one bool settles both. trueText matters just for a
// key whose default is false, because a default of true makes the sample false and its stored text
// "0". UndoRedoType uses it: its sample true is stored as "Sprite".
KeyCase flag(const char *section, const char *key, bool (*get)(), void (*set)(bool), bool def,
             const char *trueText = "1")
{
    return make<bool>(section, QString::fromLatin1(key), std::function<bool()>(get), set, def, !def,
                      QString::fromLatin1(def ? "0" : trueText));
}

// The getter is a std::function here so that the RecentFile rows can pass lambdas that carry their
// index.
template <typename Set>
KeyCase text(const char *section, const QString &key, std::function<QString()> get, Set set, const char *def)
{
    // The key name makes the sample unique, and the leading non-ASCII character makes each text
    // key prove that such characters survive the way to the file and back. RecentFile 0 gets "値0".
    const QString sample = QStringLiteral("値") + key;
    return make<QString>(section, key, get, set, QString::fromUtf8(def), sample, sample);
}
KeyCase text(const char *section, const char *key, QString (*get)(), void (*set)(const QString &), const char *def)
{
    return text(section, QString::fromLatin1(key), std::function<QString()>(get), set, def);
}

// Colours are stored as "&H" and six upper-case hex digits, and the expected text is built here
// independently of the setter.
KeyCase colour(const char *section, const char *key, qint32 (*get)(), void (*set)(qint32), qint32 def)
{
    // EditorBackColor is the first to raise serial: 0x102030 + 0x010203 = 0x112233, stored as
    // "&H112233". The step is small enough that the samples stay within 24 bits, so the setter has
    // nothing to cut off.
    const qint32 sample = 0x102030 + ++serial * 0x010203;
    return make<qint32>(section, QString::fromLatin1(key), std::function<qint32()>(get), set, def, sample,
                        QStringLiteral("&H") + QString::number(sample, 16).toUpper().rightJustified(6, u'0'));
}

// The stored text is spelt out by the caller instead of being formatted here, so the test does not
// depend on a second float formatter agreeing with the store.
KeyCase decimal(const char *section, const char *key, float (*get)(), void (*set)(float), float def, float sample,
                const char *storedText)
{
    return make<float>(section, QString::fromLatin1(key), std::function<float()>(get), set, def, sample,
                       QString::fromLatin1(storedText));
}

// The table of keys under test. The defaults are written out as literals, so changing a default in
// the store means changing its row here too.
std::vector<KeyCase> allKeys()
{
    // Without the reset a second call would give other samples than the first, and the worked-out
    // values would depend on which tests ran before.
    serial = 0;
    // The rows of a braced list are evaluated from left to right, which gives each row a fixed
    // value of serial.
    std::vector<KeyCase> keys = {
        text("Setting", "SkinPath", GetSkinPath, SetSkinPath, "$(VANTORDIR)\\icons"),
        ranged("Setting", "UndoRedoMaxCount", GetUndoRedoMaxCount, SetUndoRedoMaxCount, 128, 300),
        flag("Setting", "UndoRedoType", GetUndoRedoType, SetUndoRedoType, false, "Sprite"),
        flag("Setting", "flgLoadSusie", GetFlgLoadSusie, SetFlgLoadSusie, false),
        text("Setting", "SusiePath", GetSusiePath, SetSusiePath, ""),
        ranged("Setting", "GridWidth", GetGridWidth, SetGridWidth, 10, 25),
        flag("Setting", "flgCanvasBlank", GetFlgCanvasBlank, SetFlgCanvasBlank, true),
        ranged("Setting", "CanvasBlank", GetCanvasBlank, SetCanvasBlank, 32, 0),
        ranged("Setting", "MorphFrames", GetMorphFrames, SetMorphFrames, 20, 2),
        flag("Setting", "flgLoadMovie", GetFlgLoadMovie, SetFlgLoadMovie, true),
        flag("Setting", "flgTopToBottom", GetFlgTopToBottom, SetFlgTopToBottom, true),
        flag("Setting", "flgSWFCompress", GetFlgSWFCompress, SetFlgSWFCompress, true),
        flag("Setting", "flgMakeHTML", GetFlgMakeHTML, SetFlgMakeHTML, false),
        flag("Setting", "flgPrevPrjPath", GetFlgPrevPrjPath, SetFlgPrevPrjPath, true),
        flag("Setting", "flgMouseSelect", GetFlgMouseSelect, SetFlgMouseSelect, true),
        flag("Setting", "flgSameKeyFrameSelect", GetFlgSameKeyFrameSelect, SetFlgSameKeyFrameSelect, false),
        flag("Setting", "flgCanvasAA", GetFlgCanvasAA, SetFlgCanvasAA, true),
        flag("Setting", "flgCursorFrameDisp", GetFlgCursorFrameDisp, SetFlgCursorFrameDisp, false),
        text("Setting", "DefaultFont", GetDefaultFont, SetDefaultFont, "ＭＳ ゴシック"),
        text("Setting", "EditorFontName", GetEditorFontName, SetEditorFontName, "ＭＳ ゴシック"),
        ranged("Setting", "EditorFontSize", GetEditorFontSize, SetEditorFontSize, 10, 1000),
        colour("Setting", "EditorBackColor", GetEditorBackColor, SetEditorBackColor, 0xFFFFFF),
        colour("Setting", "EditorForeColor", GetEditorForeColor, SetEditorForeColor, 0x000000),
        colour("Setting", "EditorIndentColor", GetEditorIndentColor, SetEditorIndentColor, 0xA0A0A0),
        flag("Setting", "flgReplaceKeyword", GetFlgReplaceKeyword, SetFlgReplaceKeyword, true),
        flag("Setting", "flgCheckScale", GetFlgCheckScale, SetFlgCheckScale, false),
        ranged("Setting", "EditorUndoRedoMaxCount", GetEditorUndoRedoMaxCount, SetEditorUndoRedoMaxCount, 128, 2097151),
        flag("Setting", "flgTextSetColor", GetFlgTextSetColor, SetFlgTextSetColor, false),
        flag("Setting", "flgEditorDispCtrlChar", GetFlgEditorDispCtrlChar, SetFlgEditorDispCtrlChar, true),
        colour("Setting", "EditorCrLfColor", GetEditorCrLfColor, SetEditorCrLfColor, 0xFF8000),
        ranged("Setting", "EditorTabWidth", GetEditorTabWidth, SetEditorTabWidth, 4, 8),
        flag("Setting", "EditorTabToSpace", GetEditorTabToSpace, SetEditorTabToSpace, false),
        flag("Setting", "flgSusiePriority", GetFlgSusiePriority, SetFlgSusiePriority, false),
        flag("Setting", "flgIEPreview", GetFlgIEPreview, SetFlgIEPreview, false),
        flag("Setting", "flgSpecifiedStandAlone", GetFlgSpecifiedStandAlone, SetFlgSpecifiedStandAlone, false),
        text("Setting", "StandAlonePath", GetStandAlonePath, SetStandAlonePath, ""),
        integer("Setting", "DefaultPreview", GetDefaultPreview, SetDefaultPreview, 0),
        integer("Setting", "SymbolFrameWidth", GetSymbolFrameWidth, SetSymbolFrameWidth, 3480),
        integer("Setting", "SymbolFrameHeightMode", GetSymbolFrameHeightMode, SetSymbolFrameHeightMode, 0),
        integer("Setting", "LayerTblWidth", GetLayerTblWidth, SetLayerTblWidth, 4170),
        integer("Setting", "LayerTblHeight", GetLayerTblHeight, SetLayerTblHeight, 5610),
        flag("Setting", "flgKeyFrameEditVisible", GetFlgKeyFrameEditVisible, SetFlgKeyFrameEditVisible, true),
        ranged("Setting", "CanvasWidth", GetCanvasWidth, SetCanvasWidth, 320, 1),
        ranged("Setting", "CanvasHeight", GetCanvasHeight, SetCanvasHeight, 320, 2000),
        decimal("Setting", "FPS", GetFPS, SetFPS, 24.0f, 29.97f, "29.97"),
        ranged("Setting", "SWFVersion", GetSWFVersion, SetSWFVersion, 6, 8),
        flag("Setting", "flgForwardLayerVisible", GetFlgForwardLayerVisible, SetFlgForwardLayerVisible, true),
        flag("Setting", "flgBackLayerVisible", GetFlgBackLayerVisible, SetFlgBackLayerVisible, true),
        flag("Setting", "flgGridVisible", GetFlgGridVisible, SetFlgGridVisible, false),
        flag("Setting", "flgGridAdsorp", GetFlgGridAdsorp, SetFlgGridAdsorp, false),
        flag("Setting", "flgEditTweenLine", GetFlgEditTweenLine, SetFlgEditTweenLine, false),
        flag("Setting", "flgDispAllTweenLine", GetFlgDispAllTweenLine, SetFlgDispAllTweenLine, true),
        integer("Setting", "CanvasScale", GetCanvasScale, SetCanvasScale, 100),
        ranged("Setting", "MemoriScale", GetMemoriScale, SetMemoriScale, 5, 24),
        flag("Setting", "flgHTMLtoProject", GetFlgHTMLtoProject, SetFlgHTMLtoProject, false),
        flag("Setting", "flgWaveDisp", GetFlgWaveDisp, SetFlgWaveDisp, true),
        flag("Setting", "flgNumBoxForcusSelect", GetFlgNumBoxForcusSelect, SetFlgNumBoxForcusSelect, true),

        flag("ScriptEditor", "MostTop", GetScriptEditorMostTop, SetScriptEditorMostTop, true),
        flag("ScriptEditor", "Docking", GetScriptEditorDocking, SetScriptEditorDocking, false),
        flag("ScriptEditor", "Visible", GetScriptEditorVisible, SetScriptEditorVisible, false),
        integer("ScriptEditor", "Splitter", GetScriptEditorSplitter, SetScriptEditorSplitter, 0),
        decimal("ScriptEditor", "EditorRatio", GetScriptEditorRatio, SetScriptEditorRatio, 0.5f, 0.25f, "0.25"),

        text("HTML", "align", GetHTMLAlign, SetHTMLAlign, ""),
        text("HTML", "salign", GetHTMLSAlign, SetHTMLSAlign, ""),
        flag("HTML", "play", GetHTMLPlay, SetHTMLPlay, true),
        flag("HTML", "loop", GetHTMLLoop, SetHTMLLoop, true),
        flag("HTML", "menu", GetHTMLMenu, SetHTMLMenu, false),
        text("HTML", "quality", GetHTMLQuality, SetHTMLQuality, "high"),
        text("HTML", "wmode", GetHTMLWMode, SetHTMLWMode, ""),
        text("HTML", "SizeUnit", GetHTMLSizeUnit, SetHTMLSizeUnit, ""),
        integer("HTML", "WIDTH", GetHTMLWidth, SetHTMLWidth, 0),
        integer("HTML", "HEIGHT", GetHTMLHeight, SetHTMLHeight, 0),
        text("HTML", "scale", GetHTMLScale, SetHTMLScale, ""),
        flag("HTML", "NamedAnchors", GetHTMLNamedAnchors, SetHTMLNamedAnchors, true),

        flag("SymbolList", "Docking", GetSymbolListDocking, SetSymbolListDocking, true),
    };
    // The recent files are keyed by their number, 0 to 15 with both ends included. The lambdas
    // capture i by value, as they run long after the loop has ended.
    for (int i = 0; i <= 15; ++i)
        keys.push_back(text(
            "RecentFile", QString::number(i), std::function<QString()>([i] { return GetRecentFile(i); }),
            [i](const QString &path) { SetRecentFile(i, path); }, ""));
    return keys;
}

} // namespace

// A default must not depend on why the key is absent: no file written yet, a file without content,
// or sections without keys.
TEST_F(Settings, EveryKeyReadsItsDefaultFromAnEmptyFile)
{
    // The first entry only holds the place of state 0, which writes nothing, so that the index and
    // the state number stay in step.
    const QByteArray states[] = {QByteArray(), QByteArray(""), QByteArray("[Setting]\r\n[RecentFile]\r\n[ScriptEditor]\r\n[HTML]\r\n[SymbolList]\r\n")};
    for (int state = 0; state < 3; ++state) {
        if (state > 0)
            put(states[state]);
        for (const KeyCase &k : allKeys())
            EXPECT_EQ(k.get(), k.def) << k.section.toStdString() << "/" << k.key.toStdString() << " state " << state;
    }
}

// Writes the samples one after another into the same file and checks each from three sides: the
// raw text, the spelling of the key, and the getter.
TEST_F(Settings, EveryKeyStoresItsValueUnderItsOwnName)
{
    const std::vector<KeyCase> keys = allKeys();
    for (const KeyCase &k : keys) {
        k.writeSample();
        // Compares the raw text first, so a getter and a setter that share the same mistake cannot
        // hide it from the test.
        EXPECT_EQ(stored(k.section, k.key), k.storedText) << k.section.toStdString() << "/" << k.key.toStdString();
        // Looking a key up ignores case, so its exact spelling has to be checked in the bytes. The
        // line break in front ties the match to the start of a line; without it "CanvasBlank="
        // would also be found inside "flgCanvasBlank=".
        EXPECT_TRUE(bytes().contains(("\r\n" + k.key + "=").toLatin1())) << "spelt as " << k.key.toStdString();
        EXPECT_EQ(k.get(), k.sample) << k.section.toStdString() << "/" << k.key.toStdString();
    }
    // No key shares its place with another.
    for (const KeyCase &k : keys)
        EXPECT_EQ(k.get(), k.sample) << k.section.toStdString() << "/" << k.key.toStdString();
}

// Reading a default and saving it again must not change what it means. The setters run on a file
// that has none of the keys yet.
TEST_F(Settings, DefaultsWrittenBackReadAsDefaults)
{
    SetEditorBackColor(GetEditorBackColor());
    SetEditorForeColor(GetEditorForeColor());
    SetEditorIndentColor(GetEditorIndentColor());
    SetEditorCrLfColor(GetEditorCrLfColor());
    // The default false is written as the word "All", not as "0".
    SetUndoRedoType(GetUndoRedoType());
    SetFPS(GetFPS());
    SetSkinPath(GetSkinPath());
    // The whole file is compared, which also fixes that the section is created once and that the
    // keys stand in the order of the calls above. The 24 has no decimal part, and the $(VANTORDIR)
    // in the path is still unexpanded.
    EXPECT_EQ(bytes(), QByteArray("[Setting]\r\nEditorBackColor=&HFFFFFF\r\nEditorForeColor=&H000000\r\n"
                                  "EditorIndentColor=&HA0A0A0\r\nEditorCrLfColor=&HFF8000\r\n"
                                  "UndoRedoType=All\r\nFPS=24\r\nSkinPath=$(VANTORDIR)\\icons\r\n"));
    // The table now mixes seven keys that are present in the file with others that are still
    // missing, and both kinds have to read as the default.
    for (const KeyCase &k : allKeys())
        EXPECT_EQ(k.get(), k.def) << k.key.toStdString();
}

// Fixes how each kind of getter takes text that its setter would not write. A flag is true for
// numbers other than 0 and false for a word, while empty text gives its default. UndoRedoType
// compares with case, so "all" is not "All" and reads as true. A whole number is taken from the
// leading digits, as "640px" shows.
TEST_F(Settings, StoredTextsReadByTheirForm)
{
    // A getter is paired with the value wanted for one stored text. The wanted values are literals
    // of the getter's own type, such as 24.0f for a float key.
    struct Case {
        const char *key, *text;
        std::function<QVariant()> get;
        QVariant want;
    } cases[] = {
        {"flgLoadSusie", "-1", [] { return QVariant(GetFlgLoadSusie()); }, true},
        {"flgLoadSusie", "2", [] { return QVariant(GetFlgLoadSusie()); }, true},
        {"flgLoadSusie", "yes", [] { return QVariant(GetFlgLoadSusie()); }, false},
        {"flgWaveDisp", "", [] { return QVariant(GetFlgWaveDisp()); }, true},
        {"UndoRedoType", "all", [] { return QVariant(GetUndoRedoType()); }, true},
        {"UndoRedoType", "All", [] { return QVariant(GetUndoRedoType()); }, false},
        {"UndoRedoType", "Sprite", [] { return QVariant(GetUndoRedoType()); }, true},
        {"DefaultPreview", "2", [] { return QVariant(GetDefaultPreview()); }, 2},
        {"DefaultPreview", "-1", [] { return QVariant(GetDefaultPreview()); }, -1},
        {"CanvasWidth", "abc", [] { return QVariant(GetCanvasWidth()); }, 320},    // reads as 0: out of range
        {"CanvasWidth", "", [] { return QVariant(GetCanvasWidth()); }, 320},       // empty: the default
        {"CanvasWidth", "640px", [] { return QVariant(GetCanvasWidth()); }, 640},
        {"FPS", "", [] { return QVariant(GetFPS()); }, 24.0f},                     // empty: the default
        {"FPS", "fast", [] { return QVariant(GetFPS()); }, 24.0f},
        {"FPS", " 29.97 ", [] { return QVariant(GetFPS()); }, 29.97f},
        {"FPS", "12,5", [] { return QVariant(GetFPS()); }, 24.0f},                 // "." is the only decimal point
        {"EditorCrLfColor", "&HFF8000", [] { return QVariant(GetEditorCrLfColor()); }, 16744448},
        {"EditorCrLfColor", "&H00FFFF", [] { return QVariant(GetEditorCrLfColor()); }, 0xFFFF},
        {"EditorCrLfColor", "255", [] { return QVariant(GetEditorCrLfColor()); }, 255},
        {"EditorCrLfColor", "", [] { return QVariant(GetEditorCrLfColor()); }, 0xFF8000},
        {"EditorCrLfColor", "blue", [] { return QVariant(GetEditorCrLfColor()); }, 0xFF8000},
        {"SkinPath", "", [] { return QVariant(GetSkinPath()); }, QString()},       // present and empty is not missing
    };
    for (const Case &c : cases) {
        // Each case brings a file that holds just its own key, so no case leans on what the one
        // before it left.
        put(QByteArray("[Setting]\r\n") + c.key + "=" + c.text + "\r\n");
        EXPECT_EQ(c.get(), c.want) << c.key << "=" << c.text;
    }
}

// A value past a limit falls back to the default and is not moved to the nearest limit: a
// CanvasWidth of 2001 reads as 320, not as 2000. The limits themselves are accepted, as 1 and 2000
// show.
TEST_F(Settings, ValuesOutsideTheirRangeReadAsTheDefault)
{
    // The cases sit on both sides of a limit where they can, so moving a limit by one breaks a
    // row. SWFVersion is not a plain range: 4, 7 and 8 are kept, but 5 in between gives the
    // default 6. FPS takes fractions above 0, such as 0.01, and ends at 100.
    struct Case {
        const char *key, *text;
        std::function<QVariant()> get;
        QVariant want;
    } cases[] = {
        {"CanvasWidth", "0", [] { return QVariant(GetCanvasWidth()); }, 320},
        {"CanvasWidth", "1", [] { return QVariant(GetCanvasWidth()); }, 1},
        {"CanvasWidth", "2000", [] { return QVariant(GetCanvasWidth()); }, 2000},
        {"CanvasWidth", "2001", [] { return QVariant(GetCanvasWidth()); }, 320},
        {"CanvasWidth", "-5", [] { return QVariant(GetCanvasWidth()); }, 320},
        {"CanvasHeight", "0", [] { return QVariant(GetCanvasHeight()); }, 320},
        {"CanvasHeight", "99999", [] { return QVariant(GetCanvasHeight()); }, 320},
        {"FPS", "0", [] { return QVariant(GetFPS()); }, 24.0f},
        {"FPS", "0.01", [] { return QVariant(GetFPS()); }, 0.01f},
        {"FPS", "100", [] { return QVariant(GetFPS()); }, 100.0f},
        {"FPS", "100.5", [] { return QVariant(GetFPS()); }, 24.0f},
        {"FPS", "-12", [] { return QVariant(GetFPS()); }, 24.0f},
        {"SWFVersion", "99", [] { return QVariant(GetSWFVersion()); }, 6},
        {"SWFVersion", "5", [] { return QVariant(GetSWFVersion()); }, 6},
        {"SWFVersion", "0", [] { return QVariant(GetSWFVersion()); }, 6},
        {"SWFVersion", "4", [] { return QVariant(GetSWFVersion()); }, 4},
        {"SWFVersion", "7", [] { return QVariant(GetSWFVersion()); }, 7},
        {"SWFVersion", "8", [] { return QVariant(GetSWFVersion()); }, 8},
        {"GridWidth", "0", [] { return QVariant(GetGridWidth()); }, 10},
        {"GridWidth", "1001", [] { return QVariant(GetGridWidth()); }, 10},
        {"CanvasBlank", "-1", [] { return QVariant(GetCanvasBlank()); }, 32},
        {"CanvasBlank", "0", [] { return QVariant(GetCanvasBlank()); }, 0},
        {"MorphFrames", "1", [] { return QVariant(GetMorphFrames()); }, 20},
        {"UndoRedoMaxCount", "0", [] { return QVariant(GetUndoRedoMaxCount()); }, 128},
        {"EditorFontSize", "1", [] { return QVariant(GetEditorFontSize()); }, 10},
        {"EditorTabWidth", "0", [] { return QVariant(GetEditorTabWidth()); }, 4},
        {"EditorTabWidth", "9", [] { return QVariant(GetEditorTabWidth()); }, 4},
        {"EditorUndoRedoMaxCount", "-1", [] { return QVariant(GetEditorUndoRedoMaxCount()); }, 128},
        {"EditorUndoRedoMaxCount", "0", [] { return QVariant(GetEditorUndoRedoMaxCount()); }, 0},
        {"MemoriScale", "2", [] { return QVariant(GetMemoriScale()); }, 5},
        {"MemoriScale", "25", [] { return QVariant(GetMemoriScale()); }, 5},
        {"MemoriScale", "3", [] { return QVariant(GetMemoriScale()); }, 3},
    };
    for (const Case &c : cases) {
        put(QByteArray("[Setting]\r\n") + c.key + "=" + c.text + "\r\n");
        EXPECT_EQ(c.get(), c.want) << c.key << "=" << c.text;
    }
}

// The setter keeps the low 24 bits and pads with zeros on the left, so the text is eight
// characters long for each input.
TEST_F(Settings, ColoursAreWrittenAsSixHexDigits)
{
    // 0x1FFFFFF loses its top bit and becomes FFFFFF. -0x100 is 0xFFFFFF00 in 32 bits, which
    // leaves FFFF00. 255 needs the padding to become 0000FF.
    const std::pair<qint32, const char *> cases[] = {
        {255, "&H0000FF"}, {0, "&H000000"}, {0x1FFFFFF, "&HFFFFFF"}, {-1, "&HFFFFFF"}, {-0x100, "&HFFFF00"}, {0xABCDEF, "&HABCDEF"},
    };
    for (const auto &[value, text] : cases) {
        SetEditorBackColor(value);
        EXPECT_EQ(stored(QStringLiteral("Setting"), QStringLiteral("EditorBackColor")), QLatin1String(text)) << value;
        // What comes back is the masked value, so -1 is read as 0xFFFFFF and not as -1.
        EXPECT_EQ(GetEditorBackColor(), value & 0xFFFFFF) << value;
    }
}

// The German locale writes a decimal comma. Both the Qt default and the C numeric locale are
// switched, because number conversions may follow either of them.
TEST_F(Settings, DecimalsUseAPointWhateverTheLocale)
{
    // Taken before the switch, so the last line can put it back. The locale belongs to the whole
    // process, so the tests that follow would see it. The checks in between are EXPECT, since a
    // failing ASSERT would leave the function before the restore.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Gives null when the system lacks this locale. The C side then stays as it was, and the test
    // goes on with the Qt side alone.
    const char *c = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Compared for exact equality, so the text must keep enough digits to give the same float
    // again.
    for (float fps : {29.97f, 12.5f, 24.0f, 0.1f, 100.0f}) {
        SetFPS(fps);
        EXPECT_EQ(GetFPS(), fps);
    }
    SetFPS(29.97f);
    EXPECT_EQ(stored(QStringLiteral("Setting"), QStringLiteral("FPS")), QStringLiteral("29.97"));
    // The float nearest to one third is written with seven significant digits and no noise behind
    // them.
    SetScriptEditorRatio(0.333333343f);
    EXPECT_EQ(stored(QStringLiteral("ScriptEditor"), QStringLiteral("EditorRatio")), QStringLiteral("0.3333333"));
    if (c)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

// A Splitter of 0 is stored by leaving the key out, and the getter's default of 0 makes both forms
// read alike.
TEST_F(Settings, SplitterZeroRemovesTheKey)
{
    SetScriptEditorSplitter(1200);
    // A second key in the section, so that the bytes below show the Splitter line gone and its
    // neighbour untouched.
    SetScriptEditorMostTop(false);
    EXPECT_EQ(GetScriptEditorSplitter(), 1200);
    SetScriptEditorSplitter(0);
    EXPECT_EQ(bytes(), QByteArray("[ScriptEditor]\r\nMostTop=0\r\n"));
    EXPECT_EQ(GetScriptEditorSplitter(), 0);
}

// The limit differs from key to key: 259 characters for a recent file and 15 for the HTML align
// text. The longer text is cut without an error.
TEST_F(Settings, LongTextsAreCutToTheirBuffer)
{
    // Six characters of folder and 294 letters make 300, well past the 259 that come back.
    const QString path = QStringLiteral("\\home\\") + QString(294, QLatin1Char('a'));
    ASSERT_EQ(path.size(), 300);
    SetRecentFile(3, path);
    EXPECT_EQ(GetRecentFile(3), path.left(259));
    SetHTMLAlign(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(GetHTMLAlign(), QStringLiteral("abcdefghijklmno"));
    // The store takes any index.
    SetRecentFile(-3, QStringLiteral("minus"));
    SetRecentFile(99, QStringLiteral("ninety-nine"));
    EXPECT_EQ(GetRecentFile(-3), QStringLiteral("minus"));
    EXPECT_EQ(GetRecentFile(99), QStringLiteral("ninety-nine"));
}

// Files written by hand may use other letter case and hold sections this program does not know.
TEST_F(Settings, HandEditedFilesAreMatchedWithoutCaseAndKeptOtherwise)
{
    put("[SPI_ERRORLOG]\r\nx.spi=1\r\n[setting]\r\ncanvaswidth=500\r\n[Window]\r\nleft=0\r\n");
    EXPECT_EQ(GetCanvasWidth(), 500);
    SetCanvasWidth(640);
    // The new value goes into the line that is already there. The lower-case names stay as they
    // were typed, no second [Setting] is added, and the sections before and after keep their bytes
    // and their order.
    EXPECT_EQ(bytes(), QByteArray("[SPI_ERRORLOG]\r\nx.spi=1\r\n[setting]\r\ncanvaswidth=640\r\n[Window]\r\nleft=0\r\n"));
    EXPECT_EQ(AppIniPath(), dir.path() + QStringLiteral("/app.ini"));
}

// Guards against a value kept from an earlier read. The key's default is true, so a false can only
// have come from the file.
TEST_F(Settings, EachReadSeesTheFileAsItStandsNow)
{
    // Missing, written by hand, edited, removed, made again: the next read
    // of the key sees each state, however its reads went before.
    EXPECT_TRUE(GetFlgPrevPrjPath());
    put("[Setting]\r\nflgPrevPrjPath=0\r\n");
    EXPECT_FALSE(GetFlgPrevPrjPath());
    // Differs from the text before it by one digit and has the same length, so the change cannot
    // be noticed by file size alone.
    put("[Setting]\r\nflgPrevPrjPath=1\r\n");
    EXPECT_TRUE(GetFlgPrevPrjPath());
    put("[Setting]\r\nflgPrevPrjPath=0\r\n");
    EXPECT_FALSE(GetFlgPrevPrjPath());
    // With the file gone the getter must return to its default, although the last read gave false.
    ASSERT_TRUE(QFile::remove(AppIniPath()));
    EXPECT_TRUE(GetFlgPrevPrjPath());
    // Writing has to work without a file as well, so this call creates it again.
    SetFlgPrevPrjPath(false);
    EXPECT_FALSE(GetFlgPrevPrjPath());
    EXPECT_EQ(stored(QStringLiteral("Setting"), QStringLiteral("flgPrevPrjPath")), QStringLiteral("0"));
}
