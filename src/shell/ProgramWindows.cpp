#include "shell/ProgramWindows.h"

#include "catalogue/view/ResourcePicker.h"
#include "catalogue/view/CatalogueEditor.h"
#include "core/SafeWriteJournal.h"
#include "ftp/view/FtpExchange.h"
#include "ledgers/view/LedgerTab.h"
#include "members/view/CreateAccountWindow.h"
#include "shell/MainWindow.h"
#include "tax/view/ClanSummaryWindow.h"
#include "tax/view/UnmatchedResources.h"
#include "tax/view/CountingPreviewWindow.h"
#include "tax/view/CreditHistoryWindow.h"
#include "ui/ErrorBox.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

namespace {

QString setAsideText(const QList<SetAsideJournal>& journals)
{
    QStringList lines;
    for (const SetAsideJournal& journal : journals) {
        const QString found =
            QStringLiteral("В папке «%1» найден чужой или повреждённый журнал сохранения; он не выполнен")
                .arg(QDir::toNativeSeparators(journal.folder));
        lines.append(journal.name.isEmpty() ? found + QStringLiteral(", но отложить его не удалось.")
                                            : found + QStringLiteral(" и отложен как «%1».").arg(journal.name));
    }
    return lines.join(u'\n');
}

} // namespace

ProgramWindows::ProgramWindows(const QString& programFolder, Dialogs& dialogs, CredentialStore& credentials)
    : context(ProgramFolder(programFolder), dialogs, credentials),
      // Owned by the main window, so closing it ends the program while they only hide.
      form2([this] { return new CreateAccountWindow(context, form1.get()); }),
      form3([this] { return new ResourcePicker(context, form1.get()); }),
      form4([this] { return new CatalogueEditor(context, form1.get()); }),
      form5([this] { return new UnmatchedResources(context, form1.get()); }),
      form6([this] { return new CountingPreviewWindow(form1.get()); }),
      form7([this] { return new CreditHistoryWindow(context, form1.get()); }),
      form8([this] { return new ClanSummaryWindow(context, form1.get()); })
{
    // Before any window reads a file: a save that a crash cut short is put right first. Its
    // leftovers are swept where the folders are first listed, after the first frame.
    const InterruptedSaves interrupted = putBackInterruptedSaves(foldersOfSaves(context.folder));
    const QList<SetAsideJournal>& setAside = interrupted.setAside;
    if (interrupted.leftoversRemovable)
        context.startRest.add([this] { removeSaveLeftovers(foldersOfSaves(context.folder), context.listings); });
    form1 = std::make_unique<MainWindow>(context);
    form1->attachWindows(form2, form3, form4, form5, form6, form7, form8);
    // The exchange answers the click first, so the watch starts with the download under way.
    LedgerTab* merit = form1->meritPage;
    merit->whenBuilt(
        [merit] { QObject::connect(merit->downloadButton, &QAbstractButton::clicked, merit, &LedgerTab::watchDownload); });
    QObject::connect(form1->ftp, &FtpExchange::finished, merit, [merit](bool ok) { merit->transferEnded(ok); });
    // Told once the main window is on screen to own the box, not before it; the start itself
    // goes on regardless.
    if (!setAside.isEmpty())
        QTimer::singleShot(0, form1.get(),
            [this, text = setAsideText(setAside)] { showStandardError(context.dialogs, form1.get(), text); });
}

ProgramWindows::~ProgramWindows() = default;
