/*
 * Holds the fixed list of shortcut commands and answers lookups over it. The constructor copies
 * the static list into one table per group, giving each record a name and caption but no keys,
 * menu item or command id; those are public fields filled in from outside. Lookups go by name or
 * by key combination, and the caption helpers derive the section and list texts. The group number
 * is the shared index, so the command lists, the category texts and the Group enum have to keep
 * the same order.
 */
#include "ui/options/ShortCutTables.h"

#include <QAction>

namespace vantor {

namespace {
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;

// The constructor reads the name as Latin-1 and the caption as UTF-8, so only captions may hold
// Japanese text.
struct Command {
    const char *name;
    const char *caption;
};

// The commands of each group, in table order.
const std::vector<std::vector<Command>> &commands()
{
    // Built on the first call and kept. An inner list's position is its Group value, from File to
    // Canvas; with fewer lists than GroupCount, at() in the constructor would throw, and surplus
    // lists would be ignored.
    static const std::vector<std::vector<Command>> table{
        {{"mnuNew", "新規作成(&N)"},
         {"mnuOpen", "プロジェクトを開く(&O)"},
         {"mnuSave", "上書き保存(&S)"},
         {"mnuSaveNew", "名前を付けて保存(&A)"},
         {"mnuVPJImport", "プロジェクトのインポート(&I)"},
         {"mnuAuthoring", "SWFファイル生成(&M)"},
         {"mnuPrjProperty", "プロジェクトのプロパティ(&P)"},
         {"mnuUnloadMain", "終了(&X)"}},
        {{"mnuUndoRedo0", "元に戻す(&U)"}, {"mnuUndoRedo1", "やり直し(&R)"}, {"mnuScriptEditor", "スクリプトエディタ(&E)"}},
        {{"mnuEditHTML", "HTMLの編集(&H)"},
         {"mnuEditScriptKeyword", "キーワード編集(&K)"},
         {"mnuEditShortCut", "ショートカット編集(&S)"},
         {"mnuSnippet", "コードスニペット編集(&C)"},
         {"mnuOption", "オプション(&O)"}},
        {{"mnuPreView", "プレビュー(&P)"},
         {"mnuTraceShow", "トレース(&T)"},
         {"mnuPreViewBrowse", "ブラウザ(&B)"},
         {"mnuPreViewStandAlone", "スタンドアロン(&A)"},
         {"mnuTextViewShow", "一覧(&L)"}},
        {{"mnuHelpShow", "ヘルプ(&H)"}, {"mnuVersionShow", "バージョン情報(&V)"}},
        {{"mnuAddToEvents", "レイヤーに追加(&L)"},
         {"mnuAddSymbolItem_File", "ファイル追加(&F)"},
         {"mnuAddSymbolItem_Text", "テキスト追加(&T)"},
         {"mnuAddSymbolItem_Sprite", "スプライト追加(&S)"},
         {"mnuAddSymbolItem_Button", "ボタン追加(&B)"},
         {"mnuAddSymbolItem_Koma", "コマ動画追加(&K)"},
         {"mnuAddSymbolItem_LinkSymbol", "リンクシンボル追加(&L)"},
         {"mnuAddSymbolItem_EmpMovie", "空の動画追加(&M)"},
         {"mnuAddSymbolItem_SymbolFolder", "フォルダ追加(&F)"},
         {"mnuCopySymbolItem", "アイテムを複製(&C)"},
         {"mnuRemoveSymbolItem", "アイテムを削除(&D)"},
         {"mnuSymbolFileOpen", "ファイルを開く(&O)"},
         {"mnuSymbolFileEdit", "ファイルを編集(&E)"},
         {"mnuSymbolFileDir", "ディレクトリを開く(&D)"},
         {"mnuSymbolReLoad", "リロード(&R)"},
         {"mnuSortSymbolSelID_0", "[ID]昇順で並び替え(&U)"},
         {"mnuSortSymbolSelID_1", "[ID]降順で並び替え(&D)"},
         {"mnuSortSymbolSelType_0", "[種別]昇順で並び替え(&U)"},
         {"mnuSortSymbolSelType_1", "[種別]降順で並び替え(&D)"},
         {"mnuSymbolIDEdit", "ID編集(&I)"},
         {"mnuSymbolProperty", "プロパティ(&P)"}},
        {{"mnuAddFrameLabel", "ラベルレイヤーを挿入(&L)"},
         {"mnuAddFrameAction", "アクションレイヤーを挿入(&A)"},
         {"mnuAddLayerFolder", "フォルダを追加(&F)"},
         {"mnuCutLayer", "切り取り(&T)"},
         {"mnuCopyLayer", "コピー(&C)"},
         {"mnuPasteLayer", "貼り付け(&P)"},
         {"mnuRemoveLayer", "削除(&D)"},
         {"mnuLayerProperty", "プロパティ(&P)"}},
        {{"mnuCutKeyFrames", "切り取り(&T)"},
         {"mnuCopyKeyFrames", "コピー(&C)"},
         {"mnuPasteKeyFrames", "貼り付け(&P)"},
         {"mnuOverWriteKeyFrames", "上書き(&O)"},
         {"mnuInsertKeyFrames", "挿入(&I)"},
         {"mnuRemoveKeyFrames", "削除(&D)"},
         {"mnuAddKeyFrame", "キーフレーム追加(&A)"},
         {"mnuShiftRight", "右へシフト(&R)"},
         {"mnuShiftLeft", "左へシフト(&L)"},
         {"mnuShiftRightAll", "全体を右へシフト(&R)"},
         {"mnuShiftLeftAll", "全体を左へシフト(&L)"},
         {"mnuJump", "ジャンプ(&J)"}},
        {{"mnuMouseSelect", "オブジェクト選択を許可(&S)"},
         {"mnuDispAllLine", "前後の移動ラインを表示する(&T)"},
         {"mnuCurFrameDisp", "カーソル位置のフレームを表示(&C)"},
         {"mnuCanvasBlank", "余白を表示する(&B)"}},
    };
    return table;
}
} // namespace

QString ShortCutRecord::captionText() const
{
    // A bound menu item wins over the table's caption. QPointer turns null when the action is
    // deleted, which brings the table's caption back.
    const QString caption = MenuItem ? MenuItem->text() : Caption;
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    // "Open\tCtrl+O" gives "Open"; a caption without a TAB is returned whole.
    return tab < 0 ? caption : caption.left(tab);
}

ShortCutTables &ShortCutTables::instance()
{
    // Built on first use; later calls return the same object, so changes made through it are seen
    // program-wide.
    static ShortCutTables tables;
    return tables;
}

ShortCutTables::ShortCutTables()
{
    for (int g = 0; g < GroupCount; ++g) {
        for (const Command &c : commands().at(std::size_t(g))) {
            ShortCutRecord record;
            record.Name = QString::fromLatin1(c.name);
            record.Caption = QString::fromUtf8(c.caption);
            m_tables.at(std::size_t(g)).push_back(record);
        }
    }
}

// Matches the whole name, case-sensitively. The pointer leads into a table's vector, so adding or
// removing records there can invalidate it.
ShortCutRecord *ShortCutTables::find(const QString &name)
{
    for (auto &table : m_tables)
        for (ShortCutRecord &record : table)
            if (record.Name == name)
                return &record;
    return nullptr;
}

QString ShortCutTables::CategoryText(int group)
{
    static const char *const texts[GroupCount] = {"ファイル(F)",   "編集(E)",         "ツール(T)",
                                                  "ウィンドウ(W)", "ヘルプ(H)",       "シンボルリスト",
                                                  "レイヤーリスト", "タイムライン", "キャンバス"};
    // A group out of range gives an empty text instead of reading past the array.
    return group >= 0 && group < GroupCount ? QString::fromUtf8(texts[group]) : QString();
}

QString ShortCutTables::Suffix(int group)
{
    switch (group) {
    case SymbolList: return QStringLiteral("_S");
    case Layer: return QStringLiteral("_L");
    case KeyFrame: return QStringLiteral("_T");
    case Canvas: return QStringLiteral("_C");
    // File to Help have no suffix, so a caption must not repeat anywhere within those five groups,
    // or two commands would share a section.
    default: return QString();
    }
}

QString ShortCutTables::SectionName(const ShortCutRecord &record, int group)
{
    // "削除(&D)" becomes "削除(&D)_L" in the layer group and "削除(&D)_T" in the timeline group. The "&"
    // stays, and the text follows the menu item while one is bound, so rewording a caption changes
    // its section name.
    return record.captionText() + Suffix(group);
}

QString ShortCutTables::ListText(const ShortCutRecord &record)
{
    QString text = record.captionText();
    // "新規作成(&N)" is listed as "新規作成(N)".
    text.remove(QLatin1Char('&'));
    return text;
}

// The search does not skip the record being checked: one that lies in these tables can be found as
// its own match.
const ShortCutRecord *ShortCutTables::conflict(const ShortCutRecord &keys) const
{
    for (const auto &table : m_tables)
        for (const ShortCutRecord &record : table)
            if (record.sameKeys(keys))
                return &record;
    return nullptr;
}

qint32 ShortCutTables::FindShortCutCommand(const std::vector<ShortCutRecord> &table, qint32 keyCode, int shift)
{
    for (const ShortCutRecord &r : table) {
        // The mask has to match exactly: a record with Ctrl gives 2 and does not answer to
        // Ctrl+Shift, which is 3.
        const int mask = (r.Shift ? ShiftMask : 0) | (r.Ctrl ? CtrlMask : 0) | (r.Alt ? AltMask : 0);
        // Records start with CommandID 0, so a match without an id yet looks the same as no match.
        if (r.VKey == keyCode && mask == shift)
            return r.CommandID;
    }
    return 0;
}

} // namespace vantor
