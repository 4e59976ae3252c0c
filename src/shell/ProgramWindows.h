#pragma once

#include "ui/AppContext.h"

#include <memory>

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;

// The windows, made once in the order of start-up, living for the whole run.
class ProgramWindows {
public:
    ProgramWindows(const QString& programFolder, Dialogs& dialogs, CredentialStore& credentials);
    ~ProgramWindows();

    AppContext context;
    std::unique_ptr<TForm1> form1;
    TForm2* form2;
    TForm3* form3;
    TForm4* form4;
    TForm5* form5;
    TForm6* form6;
    TForm7* form7;
};
