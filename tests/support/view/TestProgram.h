#pragma once

#include "core/CredentialStore.h"
#include "core/Regional.h"
#include "shell/ProgramWindows.h"
#include "shell/MainWindow.h"
#include "support/view/RecordingDialogs.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// Every page and window that the program makes on first use, made now, as the user would
// make them by opening each: so a test finds every control by name.
void makeEveryPart(ProgramWindows& windows);

// The whole program on a temporary program folder, with recorded boxes, an in-memory
// credential store and fixed regional settings (comma separator, "dd.MM.yyyy", a fixed today).
class TestProgram {
public:
    TestProgram();
    ~TestProgram();

    // Makes the windows (the main window's creation runs); call again for a "restart".
    void start();
    // The same as the program itself starts: what is left for after the first frame waits for
    // it.
    void startAsShown();
    // Shows the main window, so its first showing runs.
    void show();
    void stop();

    QString path(const QString& relative) const; // "\\soklan\\a.txt" style
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    bool exists(const QString& relative) const;
    void makeFolders() const; // the four data folders

    template <typename T>
    T* find(const QString& name) const
    {
        T* found = windows->form1->findChild<T*>(name);
        if (!found) {
            // On a page or in a window not opened yet: made as it would be for the user.
            makeEveryPart(*windows);
            found = windows->form1->findChild<T*>(name);
        }
        return found;
    }
    template <typename T>
    T* findIn(QWidget* window, const QString& name) const
    {
        return window->findChild<T*>(name);
    }
    void click(const QString& buttonName) const; // a button of the main window
    void clickIn(QWidget* window, const QString& buttonName) const;
    // Waits until a staff sign-in started by "Ок" has been applied.
    void waitForStaffSignIn() const;

    QTemporaryDir folder;
    RecordingDialogs dialogs;
    MemoryCredentialStore credentials;
    FixedRegional regional;
    std::unique_ptr<ScopedRegional> regionalScope;
    std::unique_ptr<ProgramWindows> windows;

    MainWindow* form1() const { return windows->form1.get(); }
};
