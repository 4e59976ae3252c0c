#include "merge/view/SharedTableMerger.h"

#include "core/Failure.h"
#include "core/FileReading.h"
#include "core/SafeWrite.h"
#include "ftp/TransferTable.h"
#include "merge/view/ConflictAsker.h"
#include "merge/view/ConflictTexts.h"
#include "ui/AppContext.h"

#include <QScopedValueRollback>

namespace {

WriteErrors writeErrorsOf(SharedTable table)
{
    const bool lineFile = table == SharedTable::Crafts || table == SharedTable::Loans || table == SharedTable::News;
    return lineFile ? WriteErrors::LineFile : WriteErrors::Stream;
}

using Outcome = TransferRunner::MergeAnswer::Outcome;

TransferRunner::MergeAnswer nothingUploaded()
{
    return {Outcome::Cancel, {}, FtpStatus::Cancelled};
}

// How the conflict window names the table and its parts.
ConflictTexts conflictTextsOf(SharedTable table)
{
    const QString row = QStringLiteral("строка");
    const QString entry = QStringLiteral("запись");
    switch (table) {
    case SharedTable::MeritTable:
        return {QStringLiteral("таблица КП"), {QStringLiteral("ник"), QStringLiteral("КП"), QStringLiteral("описание")},
            row};
    case SharedTable::Crafts:
        return {QStringLiteral("выполненный крафт"), {}, entry};
    case SharedTable::Loans:
        return {QStringLiteral("займ"), {}, entry};
    case SharedTable::News:
        return {QStringLiteral("новости"), {}, entry};
    case SharedTable::Catalogue:
        return {QStringLiteral("каталог ресурсов"), {QStringLiteral("ресурс"), QStringLiteral("КП")}, row};
    }
    return {};
}

} // namespace

SharedTableMerger::SharedTableMerger(AppContext& context, ConflictAsker& conflicts)
    : m_context(context), m_conflicts(conflicts)
{}

TransferRunner::MergeAnswer SharedTableMerger::merge(const TransferRunner::MergeRequest& request, QWidget* owner) const
{
    const std::optional<SharedTable> table = sharedTableOf(request.names);
    if (!table)
        throw Failure(QStringLiteral("Файлы «%1» не составляют общей таблицы: объединить их нельзя. Ничего не выгружено.")
                          .arg(request.names.join(QStringLiteral("», «"))));
    QStringList paths;
    for (const QString& name : request.names)
        paths.append(*m_context.folder.fileIn(request.localFolder, name)); // the table's own names
    // Unsaved work in a part that shows the table is saved or dropped first, so the merge reads
    // what the user means to upload and showing the merged table loses nothing.
    {
        // The upload waits on this merge with no file in flight, so the part may save now; its
        // question is modal, so nothing else starts meanwhile.
        const QScopedValueRollback<bool> saving(m_context.transferRunning, false);
        if (!m_context.shownFiles.settleBeforeReplacing(m_context, paths))
            return nothingUploaded();
    }

    SharedTableCopies copies{request.base, {}, request.theirs};
    for (qsizetype i = 0; i < paths.size(); ++i)
        copies.mine.append(readWholeFile(paths[i], OpenErrors::Stream, sharedFileBound(*table)));
    MergeResult result;
    try {
        result = mergeSharedTable(*table, copies);
    } catch (const Failure&) {
        // A copy that is no such table has no rows to merge: the user decides, as without a base.
        return {Outcome::Ask, {}, {}};
    }
    std::vector<QStringList> rows = result.draft;
    if (!result.isFinal()) {
        const std::optional<std::vector<int>> picks = m_conflicts.chooseConflicts(owner, conflictTextsOf(*table), result);
        if (!picks)
            return nothingUploaded();
        rows = applyChoices(result, *picks);
    }

    const QList<QByteArray> merged = sharedTableBytes(*table, rows);
    if (merged != copies.mine) {
        std::vector<FileReplacement> files;
        for (qsizetype i = 0; i < paths.size(); ++i)
            files.push_back({paths[i], merged[i]});
        replaceFiles(files, writeErrorsOf(*table));
        m_context.shownFiles.reopen(m_context, paths);
    }
    return {Outcome::Upload, merged, QStringLiteral("Статус: ") + mergedText(*table, result)};
}
