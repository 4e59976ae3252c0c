#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace FtpStatus {
inline const QString Connecting = QStringLiteral("Статус: соединяюсь...");
inline const QString Protected = QStringLiteral("Статус: соединение защищено");
inline const QString Downloading = QStringLiteral("Статус: загружаю...");
inline const QString Uploading = QStringLiteral("Статус: выгружаю...");
inline const QString Deleting = QStringLiteral("Статус: удаляю...");
inline const QString NoAnswer = QStringLiteral("Статус: сервер не отвечает");
inline const QString Cancelled = QStringLiteral("Статус: отменено");
QString downloadingOf(qsizetype i, qsizetype n);
QString uploadingOf(qsizetype i, qsizetype n);
}

// A file that came from the server cut short or padded; `outcome` tells what became of it.
QString cutShortFileText(const QString& name, qint64 serverSize, qint64 received, const QString& outcome);

enum class TransferKind { Download, Upload, Delete, FolderDownload, FolderUpload };

// Where the server file names of an operation come from.
enum class NameSource {
    Fixed,         // the operation's own files
    SignedInNick,  // nick + ".txt"
    TaxComboText,  // the listed collection the name box names, with or without ".txt"
    SelectedOrder, // the selected order
    TaxComboItems, // every collection listed
    OrderItems,    // every order listed
    ServerEntries, // the server's name list
};

enum class FollowUp { None, RefreshLists, LocalDeleteThenRefresh };

struct TransferFile {
    QString name;
    QString statusText; // empty: the label keeps what it shows
};

// Every transfer the program has, each behind one button.
enum class Transfer {
    ProfilesDownload, // members tab
    OwnProfileUpload,
    MeritTableDownload, // merit-point table tab
    MeritTableUpload,
    CollectionsDownload, // tax tab
    CollectionsUpload,
    CollectionUpload,
    CraftsDownload, // crafts tab
    CraftsUpload,
    LoansDownload, // loans tab
    LoansUpload,
    NewsDownload, // news tab
    NewsUpload,
    OrdersDownload, // order desk
    OrderUpload,
    OrdersUpload,
    OrderDelete,
    CatalogueDownload, // catalogue editor
    CatalogueUpload,   // the last one: TransferCount follows it
};
inline constexpr int TransferCount = int(Transfer::CatalogueUpload) + 1;

// What one transfer does.
struct TransferOperation {
    QString statusLabel;
    TransferKind kind;
    QString serverFolder;
    QString localFolder;
    NameSource names;
    QList<TransferFile> fixedFiles; // NameSource::Fixed
    QString statusText;             // before the one file of the other single-file sources
    FollowUp followUp = FollowUp::None;
    bool needsSignIn = false;
};

TransferOperation transferOperation(Transfer transfer);

// What the operation's names are read from at the moment of the click.
struct TransferSources {
    QString signedInNick;
    QString taxComboText;
    QStringList taxComboItems;
    QStringList orderItems;
    int selectedOrder = -1;
};

// An operation with its names taken, ready to run.
struct TransferPlan {
    TransferKind kind;
    QString serverFolder;
    QString localFolder;
    QList<TransferFile> files; // filled from the name list for a folder download
    QString nameError;         // raised at the transfer step, after connecting; empty when none
    FollowUp followUp = FollowUp::None;
    QString refusal;               // told instead of connecting: nothing is sent; empty when none
    bool freeAfterFailure = false; // a failure leaves the status label free, not at its last step
};

TransferPlan planTransfer(const TransferOperation& operation, const TransferSources& sources);
