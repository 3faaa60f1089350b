/*
 * Defines the program's settings of the "Setting" section, one entry per key with its default and,
 * for ranged kinds, its limits. Most entries are macro lines; the undo type and the SWF version
 * are written out because their reading needs a test of its own. Those two go straight to the
 * settings read and write calls on every use and keep no copy here, so a value written is looked
 * up again at the next read.
 */
#include "foundation/SettingKeys.h"

#include "foundation/EntryRanges.h"
#include "foundation/SettingsPairs.h"


namespace vantor {

namespace {
constexpr const char *kSetting = "Setting";
// Serves twice: as the value for a missing key and as the replacement for a stored version that
// IsSWFVersion turns down. Nothing tests it after that, so it has to be a version the program
// accepts.
constexpr qint32 DefaultSWFVersion = 6;
} // namespace

using namespace entryrange;

// The arguments run accessor name, section, key, default, then further limits where the kind takes
// them. "$(VANTORDIR)" stands in the default as plain text, not yet replaced by a folder.
VANTOR_TEXT_KEY(SkinPath, kSetting, "SkinPath", "$(VANTORDIR)\\icons", 260)
VANTOR_RANGED_INTEGER_KEY(UndoRedoMaxCount, kSetting, "UndoRedoMaxCount", 128, MinUndoCount, MaxUndoCount)

bool GetUndoRedoType()
{
    // Only the exact text "All" means one history for the whole project.
    return settings::readText(kSetting, "UndoRedoType", QStringLiteral("All"), 16) != QLatin1String("All");
}

// The counterpart of GetUndoRedoType, which compares with "All" alone: true is stored as "Sprite"
// and reads back as true, false as "All" and reads back as false. Any other stored text, even
// "all", also reads as true, so the spelling of "All" must stay the same in both functions.
void SetUndoRedoType(bool perSprite)
{
    settings::writeText(kSetting, "UndoRedoType", perSprite ? QStringLiteral("Sprite") : QStringLiteral("All"));
}

// The key text is separate from the accessor name and may differ from it, as in FlgLoadSusie and
// "flgLoadSusie"; keep both as they are spelled when editing a line. Colour defaults are "&H"
// texts and the FPS default is the text "24", not numbers. CanvasWidth and CanvasHeight share one
// pair of limits, while the two undo counts have the same default of 128 but limits of their own.
// Lines of the plain integer kind, such as DefaultPreview, name no limits here.
VANTOR_FLAG_KEY(FlgLoadSusie, kSetting, "flgLoadSusie", false)
VANTOR_TEXT_KEY(SusiePath, kSetting, "SusiePath", "", 260)
VANTOR_RANGED_INTEGER_KEY(GridWidth, kSetting, "GridWidth", 10, MinGridWidth, MaxGridWidth)
VANTOR_FLAG_KEY(FlgCanvasBlank, kSetting, "flgCanvasBlank", true)
VANTOR_RANGED_INTEGER_KEY(CanvasBlank, kSetting, "CanvasBlank", 32, MinCanvasBlank, MaxCanvasBlank)
VANTOR_RANGED_INTEGER_KEY(MorphFrames, kSetting, "MorphFrames", 20, MinMorphFrames, MaxMorphFrames)
VANTOR_FLAG_KEY(FlgLoadMovie, kSetting, "flgLoadMovie", true)
VANTOR_FLAG_KEY(FlgTopToBottom, kSetting, "flgTopToBottom", true)
VANTOR_FLAG_KEY(FlgSWFCompress, kSetting, "flgSWFCompress", true)
VANTOR_FLAG_KEY(FlgMakeHTML, kSetting, "flgMakeHTML", false)
VANTOR_FLAG_KEY(FlgPrevPrjPath, kSetting, "flgPrevPrjPath", true)
VANTOR_FLAG_KEY(FlgMouseSelect, kSetting, "flgMouseSelect", true)
VANTOR_FLAG_KEY(FlgSameKeyFrameSelect, kSetting, "flgSameKeyFrameSelect", false)
VANTOR_FLAG_KEY(FlgCanvasAA, kSetting, "flgCanvasAA", true)
VANTOR_FLAG_KEY(FlgCursorFrameDisp, kSetting, "flgCursorFrameDisp", false)
VANTOR_TEXT_KEY(DefaultFont, kSetting, "DefaultFont", "ＭＳ ゴシック", 260)
VANTOR_TEXT_KEY(EditorFontName, kSetting, "EditorFontName", "ＭＳ ゴシック", 260)
VANTOR_RANGED_INTEGER_KEY(EditorFontSize, kSetting, "EditorFontSize", 10, MinFontSize, MaxFontSize)
VANTOR_COLOUR_KEY(EditorBackColor, kSetting, "EditorBackColor", "&HFFFFFF")
VANTOR_COLOUR_KEY(EditorForeColor, kSetting, "EditorForeColor", "&H000000")
VANTOR_COLOUR_KEY(EditorIndentColor, kSetting, "EditorIndentColor", "&HA0A0A0")
VANTOR_FLAG_KEY(FlgReplaceKeyword, kSetting, "flgReplaceKeyword", true)
VANTOR_FLAG_KEY(FlgCheckScale, kSetting, "flgCheckScale", false)
VANTOR_RANGED_INTEGER_KEY(EditorUndoRedoMaxCount, kSetting, "EditorUndoRedoMaxCount", 128, MinEditorUndo,
                          MaxEditorUndo)
VANTOR_FLAG_KEY(FlgTextSetColor, kSetting, "flgTextSetColor", false)
VANTOR_FLAG_KEY(FlgEditorDispCtrlChar, kSetting, "flgEditorDispCtrlChar", true)
VANTOR_COLOUR_KEY(EditorCrLfColor, kSetting, "EditorCrLfColor", "&HFF8000")
VANTOR_RANGED_INTEGER_KEY(EditorTabWidth, kSetting, "EditorTabWidth", 4, MinTabWidth, MaxTabWidth)
VANTOR_FLAG_KEY(EditorTabToSpace, kSetting, "EditorTabToSpace", false)
VANTOR_FLAG_KEY(FlgSusiePriority, kSetting, "flgSusiePriority", false)
VANTOR_FLAG_KEY(FlgIEPreview, kSetting, "flgIEPreview", false)
VANTOR_FLAG_KEY(FlgSpecifiedStandAlone, kSetting, "flgSpecifiedStandAlone", false)
VANTOR_TEXT_KEY(StandAlonePath, kSetting, "StandAlonePath", "", 260)
VANTOR_INTEGER_KEY(DefaultPreview, kSetting, "DefaultPreview", 0)
VANTOR_INTEGER_KEY(SymbolFrameWidth, kSetting, "SymbolFrameWidth", DefaultSymbolFrameWidth)
VANTOR_INTEGER_KEY(SymbolFrameHeightMode, kSetting, "SymbolFrameHeightMode", 0)
VANTOR_INTEGER_KEY(LayerTblWidth, kSetting, "LayerTblWidth", DefaultLayerTblWidth)
VANTOR_INTEGER_KEY(LayerTblHeight, kSetting, "LayerTblHeight", DefaultLayerTblHeight)
VANTOR_FLAG_KEY(FlgKeyFrameEditVisible, kSetting, "flgKeyFrameEditVisible", true)
VANTOR_RANGED_INTEGER_KEY(CanvasWidth, kSetting, "CanvasWidth", 320, MinCanvasSize, MaxCanvasSize)
VANTOR_RANGED_INTEGER_KEY(CanvasHeight, kSetting, "CanvasHeight", 320, MinCanvasSize, MaxCanvasSize)
VANTOR_RANGED_DECIMAL_KEY(FPS, kSetting, "FPS", "24", 64, MinFrameRate, MaxFrameRate)
qint32 GetSWFVersion()
{
    // A missing key gives 6 through the default argument; a stored number that is no SWF version
    // passes this call and is caught by the next line.
    const qint32 version = settings::readInteger(kSetting, "SWFVersion", DefaultSWFVersion);
    return IsSWFVersion(version) ? version : DefaultSWFVersion;
}

// Stores the number as given. The check sits on the reading side, so a version that IsSWFVersion
// rejects is written but comes back from GetSWFVersion as 6.
void SetSWFVersion(qint32 value)
{
    settings::writeInteger(kSetting, "SWFVersion", value);
}
VANTOR_FLAG_KEY(FlgForwardLayerVisible, kSetting, "flgForwardLayerVisible", true)
VANTOR_FLAG_KEY(FlgBackLayerVisible, kSetting, "flgBackLayerVisible", true)
VANTOR_FLAG_KEY(FlgGridVisible, kSetting, "flgGridVisible", false)
VANTOR_FLAG_KEY(FlgGridAdsorp, kSetting, "flgGridAdsorp", false)
VANTOR_FLAG_KEY(FlgEditTweenLine, kSetting, "flgEditTweenLine", false)
VANTOR_FLAG_KEY(FlgDispAllTweenLine, kSetting, "flgDispAllTweenLine", true)
VANTOR_INTEGER_KEY(CanvasScale, kSetting, "CanvasScale", 100)
VANTOR_RANGED_INTEGER_KEY(MemoriScale, kSetting, "MemoriScale", 5, MinMemoriScale, MaxMemoriScale)
VANTOR_FLAG_KEY(FlgHTMLtoProject, kSetting, "flgHTMLtoProject", false)
VANTOR_FLAG_KEY(FlgWaveDisp, kSetting, "flgWaveDisp", true)
VANTOR_FLAG_KEY(FlgNumBoxForcusSelect, kSetting, "flgNumBoxForcusSelect", true)

} // namespace vantor
