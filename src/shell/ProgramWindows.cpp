#include "shell/ProgramWindows.h"

#include "catalogue/TForm3.h"
#include "catalogue/TForm4.h"
#include "core/SafeWriteJournal.h"
#include "members/TForm2.h"
#include "shell/TForm1.h"
#include "tax/TForm5.h"
#include "tax/TForm6.h"
#include "tax/TForm7.h"

ProgramWindows::ProgramWindows(const QString& programFolder, Dialogs& dialogs, CredentialStore& credentials)
    : context(ProgramFolder(programFolder), dialogs, credentials)
{
    // Before any window reads a file: a save that a crash cut short is put right first.
    recoverInterruptedSaves(foldersOfSaves(context.folder));
    form1 = std::make_unique<TForm1>(context);
    // Owned by the main window, so closing it ends the program while they only hide.
    form2 = new TForm2(context, form1.get());
    form3 = new TForm3(context, form1.get());
    form4 = new TForm4(context, form1.get());
    form5 = new TForm5(context, form1.get());
    form6 = new TForm6(form1.get());
    form7 = new TForm7(context, form1.get());
    form1->attachWindows(form2, form3, form4, form5, form6, form7);
}

ProgramWindows::~ProgramWindows() = default;
