#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class AppContext;
class QLabel;
class StringGrid;
class UnsavedChanges;

// A table tab's grid and the line file that keeps it, one line per column and entry.
// Add writes the input controls into the grid, delete drops the selected row, open reloads
// the grid from the file and save stores every entry and says so. Edits since the last open
// or save are the table's unsaved changes.
class LineTable {
public:
    using CellInput = std::function<QString()>;

    // One input per column, in column order; `relativeFile` below the program folder, as u"\\database\\zakaz.txt".
    LineTable(AppContext& context, StringGrid& grid, QString relativeFile, std::vector<CellInput> inputs,
        QLabel* statusLabel, const QString& unsavedDescription);

    void add();
    void deleteSelected();
    void open();
    void save();

    QString filePath() const;
    UnsavedChanges* unsavedChanges() const { return m_changes; }

private:
    AppContext& m_context;
    StringGrid& m_grid;
    QString m_relativeFile;
    std::vector<CellInput> m_inputs;
    QLabel* m_statusLabel;
    UnsavedChanges* m_changes;
    bool m_shown = false; // the grid holds the file as last opened or saved
};

namespace SaveSuccessBox {
inline const QString Caption = QStringLiteral("Сохранение");
inline const QString Text = QStringLiteral("Сохранение произошло успешно");
}
