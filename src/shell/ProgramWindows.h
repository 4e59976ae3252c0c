#pragma once

#include "ui/AppContext.h"

#include <memory>

class MainWindow;
class CreateAccountWindow;
class ResourcePicker;
class CatalogueEditor;
class UnmatchedResources;
class CountingPreviewWindow;
class CreditHistoryWindow;

// The windows, made once in the order of start-up, living for the whole run.
class ProgramWindows {
public:
    ProgramWindows(const QString& programFolder, Dialogs& dialogs, CredentialStore& credentials);
    ~ProgramWindows();

    AppContext context;
    std::unique_ptr<MainWindow> form1;
    CreateAccountWindow* form2;
    ResourcePicker* form3;
    CatalogueEditor* form4;
    UnmatchedResources* form5;
    CountingPreviewWindow* form6;
    CreditHistoryWindow* form7;
};
