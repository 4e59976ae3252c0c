/*
 * Describes each transfer as data and turns it into a plan of concrete file names.
 * transferOperation() gives the fixed part: folders, kind, source of the names, status text and
 * follow-up. planTransfer() then reads the names from what the caller collected at the click.
 * Nothing here touches the network or the disk, and problems are reported inside the plan:
 * `refusal` is for the caller to show before connecting, `nameError` travels on with the plan. For
 * a folder download the file list stays empty.
 */
#include "ftp/TransferTable.h"

#include "core/Failure.h"
#include "core/ServerNames.h"
#include "ftp/FtpReply.h"

QString FtpStatus::downloadingOf(qsizetype i, qsizetype n)
{
    return QStringLiteral("Статус: загружаю %1 из %2").arg(i).arg(n);
}

QString FtpStatus::uploadingOf(qsizetype i, qsizetype n)
{
    return QStringLiteral("Статус: выгружаю %1 из %2").arg(i).arg(n);
}

QString cutShortFileText(const QString& name, qint64 serverSize, qint64 received, const QString& outcome)
{
    return QStringLiteral("Файл «%1» пришёл с сервера FTP не целиком: на сервере в нём %2 байт, получено %3. %4")
        .arg(shownServerText(name))
        .arg(serverSize)
        .arg(received)
        .arg(outcome);
}

namespace {

const QString Database = QStringLiteral("/tevrin/database");
const QString Nalogi = QStringLiteral("/tevrin/nalogi");
const QString Soklan = QStringLiteral("/tevrin/soklan");
const QString Zakazi = QStringLiteral("/tevrin/zakazi");

// The status text sits on the file itself, so the operation's own statusText stays empty:
// planTransfer() copies fixed files as they are and doesn't read statusText for them.
TransferOperation fixedDownload(const char* label, const char* name)
{
    return {QString::fromLatin1(label), TransferKind::Download, Database, QStringLiteral("\\database"), NameSource::Fixed,
        {{QString::fromLatin1(name), FtpStatus::Downloading}}, {}, FollowUp::None, false};
}

TransferOperation fixedUpload(const char* label, const char* name)
{
    return {QString::fromLatin1(label), TransferKind::Upload, Database, QStringLiteral("\\database"), NameSource::Fixed,
        {{QString::fromLatin1(name), FtpStatus::Uploading}}, {}, FollowUp::None, false};
}

QString ownNameError(const QString& name, TransferKind kind)
{
    // Delete alone gets the wording about deleting; every other kind is told that such files
    // aren't uploaded.
    return QStringLiteral("Файл «%1» — служебный файл программы: такие файлы %2.")
        .arg(name, kind == TransferKind::Delete ? QStringLiteral("с сервера FTP не удаляются")
                                                : QStringLiteral("на сервер FTP не выгружаются"));
}

// The box holds a listed file name, or a name typed as it was saved, without ".txt".
std::optional<QString> listedCollection(const QString& text, const QStringList& listed)
{
    // Without this test an empty box would go on to look for a file named just ".txt".
    if (text.isEmpty())
        return std::nullopt;
    // The text as typed is tried first, then with the ending added: "may" finds a listed
    // "may.txt", and "may.txt" finds itself. The comparison is exact, letter case included.
    for (const QString& name : {text, text + QStringLiteral(".txt")}) {
        if (listed.contains(name))
            return name;
    }
    return std::nullopt;
}

QString missingCollectionText(const QString& text)
{
    // Blanks alone count as nothing chosen. They are trimmed only here, to pick the message; the
    // lookup before it used the text untouched.
    if (text.trimmed().isEmpty())
        return QStringLiteral("Выберите сбор в списке \"Название файла\". Ничего не выгружено.");
    return QStringLiteral("Сбора «%1» нет на этом компьютере: сохраните его кнопкой \"Сохранить сбор\" или выберите "
                          "сбор в списке \"Название файла\". Ничего не выгружено.")
        .arg(text);
}

} // namespace

TransferOperation transferOperation(Transfer transfer)
{
    // There is no default branch, so a new Transfer needs its own case here; a value without one
    // would run into Q_UNREACHABLE(), which is undefined behaviour. Fields are filled by position,
    // in the order TransferOperation declares them.
    switch (transfer) {
    case Transfer::ProfilesDownload:
        return {QStringLiteral("Label40"), TransferKind::FolderDownload, Soklan, QStringLiteral("\\soklan"),
            NameSource::ServerEntries, {}, {}, FollowUp::RefreshLists, false};
    // The one operation that needs a signed-in user, since its file is named after the nick. Its
    // status text is empty, so the label keeps what it shows.
    case Transfer::OwnProfileUpload:
        return {QStringLiteral("Label40"), TransferKind::Upload, Soklan, QStringLiteral("\\soklan"),
            NameSource::SignedInNick, {}, QString(), FollowUp::None, true};
    case Transfer::MeritTableDownload:
        return fixedDownload("Label36", "tableKP.txt");
    case Transfer::MeritTableUpload:
        return fixedUpload("Label36", "tableKP.txt");
    case Transfer::CollectionsDownload:
        return {QStringLiteral("Label37"), TransferKind::FolderDownload, Nalogi, QStringLiteral("\\nalogi"),
            NameSource::ServerEntries, {}, {}, FollowUp::None, false};
    case Transfer::CollectionsUpload:
        return {QStringLiteral("Label37"), TransferKind::FolderUpload, Nalogi, QStringLiteral("\\nalogi"),
            NameSource::TaxComboItems, {}, {}, FollowUp::None, false};
    // The single collection comes from the name box and the folder upload above from the whole
    // list; both share folder and label.
    case Transfer::CollectionUpload:
        return {QStringLiteral("Label37"), TransferKind::Upload, Nalogi, QStringLiteral("\\nalogi"),
            NameSource::TaxComboText, {}, FtpStatus::Uploading, FollowUp::None, false};
    case Transfer::CraftsDownload:
        return fixedDownload("Label38", "zakaz.txt");
    case Transfer::CraftsUpload:
        return fixedUpload("Label38", "zakaz.txt");
    case Transfer::LoansDownload:
        return fixedDownload("Label39", "zaym.txt");
    case Transfer::LoansUpload:
        return fixedUpload("Label39", "zaym.txt");
    case Transfer::NewsDownload:
        return fixedDownload("Label49", "news.txt");
    case Transfer::NewsUpload:
        return fixedUpload("Label49", "news.txt");
    case Transfer::OrdersDownload:
        return {QStringLiteral("Label55"), TransferKind::FolderDownload, Zakazi, QStringLiteral("\\zakazi"),
            NameSource::ServerEntries, {}, {}, FollowUp::RefreshLists, false};
    case Transfer::OrderUpload:
        return {QStringLiteral("Label55"), TransferKind::Upload, Zakazi, QStringLiteral("\\zakazi"),
            NameSource::SelectedOrder, {}, FtpStatus::Uploading, FollowUp::None, false};
    case Transfer::OrdersUpload:
        return {QStringLiteral("Label55"), TransferKind::FolderUpload, Zakazi, QStringLiteral("\\zakazi"),
            NameSource::OrderItems, {}, {}, FollowUp::None, false};
    // The only operation whose follow-up also removes the local file, which is left to the caller
    // once the server's part is done.
    case Transfer::OrderDelete:
        return {QStringLiteral("Label55"), TransferKind::Delete, Zakazi, QStringLiteral("\\zakazi"),
            NameSource::SelectedOrder, {}, FtpStatus::Deleting, FollowUp::LocalDeleteThenRefresh, false};
    // Two files in one operation, each with its own status text, sent in the order given here.
    case Transfer::CatalogueDownload:
        return {QStringLiteral("Label3"), TransferKind::Download, Database, QStringLiteral("\\database"),
            NameSource::Fixed,
            {{QStringLiteral("resi.txt"), QStringLiteral("Статус: загружаю resi.txt...")},
                {QStringLiteral("kp.txt"), QStringLiteral("Статус: загружаю kp.txt...")}},
            {}, FollowUp::None, false};
    case Transfer::CatalogueUpload:
        return {QStringLiteral("Label3"), TransferKind::Upload, Database, QStringLiteral("\\database"), NameSource::Fixed,
            {{QStringLiteral("resi.txt"), QStringLiteral("Статус: выгружаю resi.txt...")},
                {QStringLiteral("kp.txt"), QStringLiteral("Статус: выгружаю kp.txt...")}},
            {}, FollowUp::None, false};
    }
    Q_UNREACHABLE();
}

TransferPlan planTransfer(const TransferOperation& operation, const TransferSources& sources)
{
    TransferPlan plan{operation.kind, operation.serverFolder, operation.localFolder, {}, {}, operation.followUp, {},
        false};
    // Counts from 1 for the reader: of three items the first shows "1 из 3" and the last "3 из 3".
    // An empty list adds no files.
    const auto everyItem = [&plan](const QStringList& items) {
        for (qsizetype i = 0; i < items.size(); ++i)
            plan.files.append({items[i], FtpStatus::uploadingOf(i + 1, items.size())});
    };
    switch (operation.names) {
    case NameSource::Fixed:
        plan.files = operation.fixedFiles;
        break;
    case NameSource::SignedInNick:
        plan.files.append({sources.signedInNick + QStringLiteral(".txt"), operation.statusText});
        break;
    case NameSource::TaxComboText:
        // Found before connecting: a collection that is not there is told without a word to the server.
        if (const std::optional<QString> name = listedCollection(sources.taxComboText, sources.taxComboItems))
            plan.files.append({*name, operation.statusText});
        else
            plan.refusal = missingCollectionText(sources.taxComboText);
        // Set whether or not the collection was found; it matters only for a plan without a
        // refusal, as a refused one is never run.
        plan.freeAfterFailure = true;
        break;
    case NameSource::SelectedOrder:
        // Valid positions are 0 to size - 1: with three orders 2 passes, while 3 and the initial
        // -1 don't.
        if (sources.selectedOrder < 0 || sources.selectedOrder >= sources.orderItems.size()) {
            plan.nameError = listIndexError(sources.selectedOrder).message();
            // The nameless entry keeps the operation's status text in the plan, although there is
            // no order to name.
            plan.files.append({QString(), operation.statusText});
        } else {
            plan.files.append({sources.orderItems[sources.selectedOrder], operation.statusText});
        }
        break;
    case NameSource::TaxComboItems:
        everyItem(sources.taxComboItems);
        break;
    case NameSource::OrderItems:
        everyItem(sources.orderItems);
        break;
    // The names aren't known until the server lists them, so the check below has nothing to look
    // at for a folder download.
    case NameSource::ServerEntries:
        break;
    }
    // Typed names and list items alike: the save path's files stay on this computer.
    for (const TransferFile& file : std::as_const(plan.files)) {
        // Only the first error is kept, so a bad order selection isn't overwritten. One
        // program-owned name among many marks the whole plan, not just that file.
        if (plan.nameError.isEmpty() && isProgramOwnName(file.name))
            plan.nameError = ownNameError(file.name, plan.kind);
    }
    return plan;
}
