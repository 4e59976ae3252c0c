#include "ftp/TransferTable.h"

#include "core/Failure.h"
#include "core/ServerNames.h"

QString FtpStatus::downloadingOf(qsizetype i, qsizetype n)
{
    return QStringLiteral("Статус: загружаю %1 из %2").arg(i).arg(n);
}

QString FtpStatus::uploadingOf(qsizetype i, qsizetype n)
{
    return QStringLiteral("Статус: выгружаю %1 из %2").arg(i).arg(n);
}

namespace {

const QString Database = QStringLiteral("/tevrin/database");
const QString Nalogi = QStringLiteral("/tevrin/nalogi");
const QString Soklan = QStringLiteral("/tevrin/soklan");
const QString Zakazi = QStringLiteral("/tevrin/zakazi");

TransferOperation fixedDownload(const char* button, const char* label, const char* name)
{
    return {QString::fromLatin1(button), false, QString::fromLatin1(label), TransferKind::Download, Database,
        QStringLiteral("\\database"), NameSource::Fixed, {{QString::fromLatin1(name), FtpStatus::Downloading}}, {},
        FollowUp::None, false};
}

TransferOperation fixedUpload(const char* button, const char* label, const char* name)
{
    return {QString::fromLatin1(button), false, QString::fromLatin1(label), TransferKind::Upload, Database,
        QStringLiteral("\\database"), NameSource::Fixed, {{QString::fromLatin1(name), FtpStatus::Uploading}}, {},
        FollowUp::None, false};
}

QString ownNameError(const QString& name, TransferKind kind)
{
    return QStringLiteral("Файл «%1» — служебный файл программы: такие файлы %2.")
        .arg(name, kind == TransferKind::Delete ? QStringLiteral("с сервера FTP не удаляются")
                                                : QStringLiteral("на сервер FTP не выгружаются"));
}

} // namespace

const QList<TransferOperation>& transferOperations()
{
    static const QList<TransferOperation> operations = {
        {QStringLiteral("Button8"), false, QStringLiteral("Label40"), TransferKind::FolderDownload, Soklan,
            QStringLiteral("\\soklan"), NameSource::ServerEntries, {}, {}, FollowUp::RefreshLists, false},
        {QStringLiteral("Button13"), false, QStringLiteral("Label40"), TransferKind::Upload, Soklan,
            QStringLiteral("\\soklan"), NameSource::SignedInNick, {}, QString(), FollowUp::None, true},
        fixedDownload("Button7", "Label36", "tableKP.txt"),
        fixedUpload("Button14", "Label36", "tableKP.txt"),
        {QStringLiteral("Button40"), false, QStringLiteral("Label37"), TransferKind::FolderDownload, Nalogi,
            QStringLiteral("\\nalogi"), NameSource::ServerEntries, {}, {}, FollowUp::None, false},
        {QStringLiteral("Button26"), false, QStringLiteral("Label37"), TransferKind::FolderUpload, Nalogi,
            QStringLiteral("\\nalogi"), NameSource::TaxComboItems, {}, {}, FollowUp::None, false},
        {QStringLiteral("Button49"), false, QStringLiteral("Label37"), TransferKind::Upload, Nalogi,
            QStringLiteral("\\nalogi"), NameSource::TaxComboText, {}, FtpStatus::Uploading, FollowUp::None, false},
        fixedDownload("Button31", "Label38", "zakaz.txt"),
        fixedUpload("Button32", "Label38", "zakaz.txt"),
        fixedDownload("Button37", "Label39", "zaym.txt"),
        fixedUpload("Button38", "Label39", "zaym.txt"),
        fixedDownload("Button45", "Label49", "news.txt"),
        fixedUpload("Button46", "Label49", "news.txt"),
        {QStringLiteral("Button50"), false, QStringLiteral("Label55"), TransferKind::FolderDownload, Zakazi,
            QStringLiteral("\\zakazi"), NameSource::ServerEntries, {}, {}, FollowUp::RefreshLists, false},
        {QStringLiteral("Button51"), false, QStringLiteral("Label55"), TransferKind::Upload, Zakazi,
            QStringLiteral("\\zakazi"), NameSource::SelectedOrder, {}, FtpStatus::Uploading, FollowUp::None, false},
        {QStringLiteral("Button54"), false, QStringLiteral("Label55"), TransferKind::FolderUpload, Zakazi,
            QStringLiteral("\\zakazi"), NameSource::OrderItems, {}, {}, FollowUp::None, false},
        {QStringLiteral("Button55"), false, QStringLiteral("Label55"), TransferKind::Delete, Zakazi,
            QStringLiteral("\\zakazi"), NameSource::SelectedOrder, {}, FtpStatus::Deleting,
            FollowUp::LocalDeleteThenRefresh, false},
        {QStringLiteral("Button3"), true, QStringLiteral("Label3"), TransferKind::Download, Database,
            QStringLiteral("\\database"), NameSource::Fixed,
            {{QStringLiteral("resi.txt"), QStringLiteral("Статус: загружаю resi.txt...")},
                {QStringLiteral("kp.txt"), QStringLiteral("Статус: загружаю kp.txt...")}},
            {}, FollowUp::None, false},
        {QStringLiteral("Button4"), true, QStringLiteral("Label3"), TransferKind::Upload, Database,
            QStringLiteral("\\database"), NameSource::Fixed,
            {{QStringLiteral("resi.txt"), QStringLiteral("Статус: выгружаю resi.txt...")},
                {QStringLiteral("kp.txt"), QStringLiteral("Статус: выгружаю kp.txt...")}},
            {}, FollowUp::None, false},
    };
    return operations;
}

TransferPlan planTransfer(const TransferOperation& operation, const TransferSources& sources)
{
    TransferPlan plan{operation.kind, operation.serverFolder, operation.localFolder, {}, {}, operation.followUp};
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
        plan.files.append({sources.taxComboText, operation.statusText});
        break;
    case NameSource::SelectedOrder:
        if (sources.selectedOrder < 0 || sources.selectedOrder >= sources.orderItems.size()) {
            plan.nameError = listIndexError(sources.selectedOrder).message();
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
    case NameSource::ServerEntries:
        break;
    }
    // Typed names and list items alike: the save path's files stay on this computer.
    for (const TransferFile& file : std::as_const(plan.files)) {
        if (plan.nameError.isEmpty() && isProgramOwnName(file.name))
            plan.nameError = ownNameError(file.name, plan.kind);
    }
    return plan;
}
