#pragma once
// The keys of [Setting] in "app.ini": program-wide preferences, the defaults
// of a new movie, the main window's layout and display switches and the
// script editor's appearance. Forms and reading rules as in SettingsStore.h;
// a value outside the range a person can enter in the options or movie
// dialogs (canvas 1 to 2000, frame rate 0.01 to 100, SWF version 4, 6, 7 or
// 8, grid 1 to 1000 …: EntryRanges.h) reads as the key's default. Colours are red + 256 × green +
// 65536 × blue. SkinPath keeps "$(VANTORDIR)" unexpanded.
#include <QString>

namespace vantor {

QString GetSkinPath();
void SetSkinPath(const QString &value);
qint32 GetUndoRedoMaxCount();
void SetUndoRedoMaxCount(qint32 value);
// false: one history for the project ("All"); true: one per sprite.
bool GetUndoRedoType();
void SetUndoRedoType(bool perSprite);
bool GetFlgLoadSusie();
void SetFlgLoadSusie(bool value);
QString GetSusiePath();
void SetSusiePath(const QString &value);
qint32 GetGridWidth();
void SetGridWidth(qint32 value);
bool GetFlgCanvasBlank();
void SetFlgCanvasBlank(bool value);
qint32 GetCanvasBlank();
void SetCanvasBlank(qint32 value);
qint32 GetMorphFrames();
void SetMorphFrames(qint32 value);
bool GetFlgLoadMovie();
void SetFlgLoadMovie(bool value);
bool GetFlgTopToBottom();
void SetFlgTopToBottom(bool value);
bool GetFlgSWFCompress();
void SetFlgSWFCompress(bool value);
bool GetFlgMakeHTML();
void SetFlgMakeHTML(bool value);
bool GetFlgPrevPrjPath();
void SetFlgPrevPrjPath(bool value);
bool GetFlgMouseSelect();
void SetFlgMouseSelect(bool value);
bool GetFlgSameKeyFrameSelect();
void SetFlgSameKeyFrameSelect(bool value);
bool GetFlgCanvasAA();
void SetFlgCanvasAA(bool value);
bool GetFlgCursorFrameDisp();
void SetFlgCursorFrameDisp(bool value);
QString GetDefaultFont();
void SetDefaultFont(const QString &value);
QString GetEditorFontName();
void SetEditorFontName(const QString &value);
qint32 GetEditorFontSize();
void SetEditorFontSize(qint32 value);
qint32 GetEditorBackColor();
void SetEditorBackColor(qint32 value);
qint32 GetEditorForeColor();
void SetEditorForeColor(qint32 value);
qint32 GetEditorIndentColor();
void SetEditorIndentColor(qint32 value);
bool GetFlgReplaceKeyword();
void SetFlgReplaceKeyword(bool value);
bool GetFlgCheckScale();
void SetFlgCheckScale(bool value);
qint32 GetEditorUndoRedoMaxCount();
void SetEditorUndoRedoMaxCount(qint32 value);
bool GetFlgTextSetColor();
void SetFlgTextSetColor(bool value);
bool GetFlgEditorDispCtrlChar();
void SetFlgEditorDispCtrlChar(bool value);
qint32 GetEditorCrLfColor();
void SetEditorCrLfColor(qint32 value);
qint32 GetEditorTabWidth();
void SetEditorTabWidth(qint32 value);
bool GetEditorTabToSpace();
void SetEditorTabToSpace(bool value);
bool GetFlgSusiePriority();
void SetFlgSusiePriority(bool value);
bool GetFlgIEPreview();
void SetFlgIEPreview(bool value);
bool GetFlgSpecifiedStandAlone();
void SetFlgSpecifiedStandAlone(bool value);
QString GetStandAlonePath();
void SetStandAlonePath(const QString &value);
qint32 GetDefaultPreview();
void SetDefaultPreview(qint32 value);
// The panel sizes' defaults, in twips.
constexpr qint32 DefaultSymbolFrameWidth = 3480, DefaultLayerTblWidth = 4170, DefaultLayerTblHeight = 5610;
qint32 GetSymbolFrameWidth();
void SetSymbolFrameWidth(qint32 value);
qint32 GetSymbolFrameHeightMode();
void SetSymbolFrameHeightMode(qint32 value);
qint32 GetLayerTblWidth();
void SetLayerTblWidth(qint32 value);
qint32 GetLayerTblHeight();
void SetLayerTblHeight(qint32 value);
bool GetFlgKeyFrameEditVisible();
void SetFlgKeyFrameEditVisible(bool value);
qint32 GetCanvasWidth();
void SetCanvasWidth(qint32 value);
qint32 GetCanvasHeight();
void SetCanvasHeight(qint32 value);
float GetFPS();
void SetFPS(float value);
qint32 GetSWFVersion();
void SetSWFVersion(qint32 value);
bool GetFlgForwardLayerVisible();
void SetFlgForwardLayerVisible(bool value);
bool GetFlgBackLayerVisible();
void SetFlgBackLayerVisible(bool value);
bool GetFlgGridVisible();
void SetFlgGridVisible(bool value);
bool GetFlgGridAdsorp();
void SetFlgGridAdsorp(bool value);
bool GetFlgEditTweenLine();
void SetFlgEditTweenLine(bool value);
bool GetFlgDispAllTweenLine();
void SetFlgDispAllTweenLine(bool value);
qint32 GetCanvasScale();
void SetCanvasScale(qint32 value);
qint32 GetMemoriScale();
void SetMemoriScale(qint32 value);
bool GetFlgHTMLtoProject();
void SetFlgHTMLtoProject(bool value);
bool GetFlgWaveDisp();
void SetFlgWaveDisp(bool value);
bool GetFlgNumBoxForcusSelect();
void SetFlgNumBoxForcusSelect(bool value);

} // namespace vantor
