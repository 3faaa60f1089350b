#pragma once
// The nine program-wide tables of commands that can carry a shortcut, one
// per group, in the order of the shortcut editor's categories: file, edit,
// tools, window, help, symbol list, layer list, timeline and canvas. Every
// command's section in the shortcut file is its caption (up to the TAB)
// followed by its group's suffix, so repeated captions ("切り取り(&T)" in the
// layer and timeline groups) stay apart.
#include "ui/options/ShortCutRecord.h"

#include <QString>
#include <array>
#include <vector>

namespace vantor {

class ShortCutTables {
public:
    static constexpr int GroupCount = 9;
    enum Group { File, Edit, Tools, Window, Help, SymbolList, Layer, KeyFrame, Canvas };

    // The program's tables.
    static ShortCutTables &instance();

    // Fresh tables: every command of the Parts' lists, unbound, no keys.
    ShortCutTables();

    std::vector<ShortCutRecord> &table(int group) { return m_tables.at(std::size_t(group)); }
    const std::vector<ShortCutRecord> &table(int group) const { return m_tables.at(std::size_t(group)); }
    // The record of a command name ("mnuNew", "mnuSortSymbolSelID_0"); null when none.
    ShortCutRecord *find(const QString &name);

    // The category text of a group ("ファイル(F)" ...) and its suffix ("", "_S", "_L", "_T", "_C").
    static QString CategoryText(int group);
    static QString Suffix(int group);
    // A record's section in the shortcut file.
    static QString SectionName(const ShortCutRecord &record, int group);
    // The caption as the editor lists it: up to the TAB, every "&" removed.
    static QString ListText(const ShortCutRecord &record);

    // The first record, group by group in table order, whose keys equal
    // these; null when none (a record with key code 0 matches 0).
    const ShortCutRecord *conflict(const ShortCutRecord &keys) const;

    // The id of the first record of the table whose key and key-event mask
    // (1 Shift, 2 Ctrl, 4 Alt) match; 0 when none.
    static qint32 FindShortCutCommand(const std::vector<ShortCutRecord> &table, qint32 keyCode, int shift);

private:
    std::array<std::vector<ShortCutRecord>, GroupCount> m_tables;
};

} // namespace vantor
