#pragma once

#include "ui/AppContext.h"
#include "ui/Deferred.h"

#include <memory>

class MainWindow;
class CreateAccountWindow;
class ResourcePicker;
class CatalogueEditor;
class UnmatchedResources;
class CountingPreviewWindow;
class CreditHistoryWindow;
class ClanSummaryWindow;

// The windows, living for the whole run: the main window made at start-up, the picker and the
// unmatched table with the tax tab right after the first frame, the others the first time they
// are needed.
class ProgramWindows {
public:
    ProgramWindows(const QString& programFolder, Dialogs& dialogs, CredentialStore& credentials);
    ~ProgramWindows();

    // Reads at once what the start leaves for after the first frame.
    void finishStart() { context.startRest.finish(); }

    AppContext context;
    // Declared before the main window, which owns what they make: it goes first.
    Deferred<CreateAccountWindow> form2;
    Deferred<ResourcePicker> form3; // made with the tax tab, right after the first frame
    Deferred<CatalogueEditor> form4;
    Deferred<UnmatchedResources> form5; // made with the tax tab, right after the first frame
    Deferred<CountingPreviewWindow> form6;
    Deferred<CreditHistoryWindow> form7;
    Deferred<ClanSummaryWindow> form8;
    std::unique_ptr<MainWindow> form1;
};
