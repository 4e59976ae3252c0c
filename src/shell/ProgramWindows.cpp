#include "shell/ProgramWindows.h"

#include "catalogue/ResourcePicker.h"
#include "catalogue/CatalogueEditor.h"
#include "core/SafeWriteJournal.h"
#include "members/CreateAccountWindow.h"
#include "shell/MainWindow.h"
#include "tax/UnmatchedResources.h"
#include "tax/CountingPreviewWindow.h"
#include "tax/CreditHistoryWindow.h"

ProgramWindows::ProgramWindows(const QString& programFolder, Dialogs& dialogs, CredentialStore& credentials)
    : context(ProgramFolder(programFolder), dialogs, credentials),
      // Owned by the main window, so closing it ends the program while they only hide.
      form2([this] { return new CreateAccountWindow(context, form1.get()); }),
      form4([this] { return new CatalogueEditor(context, form1.get()); }),
      form6([this] { return new CountingPreviewWindow(form1.get()); }),
      form7([this] { return new CreditHistoryWindow(context, form1.get()); })
{
    // Before any window reads a file: a save that a crash cut short is put right first.
    recoverInterruptedSaves(foldersOfSaves(context.folder), context.listings);
    form1 = std::make_unique<MainWindow>(context);
    // The picker's catalogue and the unmatched table are the counting's from the start.
    form3 = new ResourcePicker(context, form1.get());
    form5 = new UnmatchedResources(context, form1.get());
    form1->attachWindows(form2, form3, form4, form5, form6, form7);
}

ProgramWindows::~ProgramWindows() = default;
