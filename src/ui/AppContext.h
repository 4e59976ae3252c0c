#pragma once

#include "core/Backups.h"
#include "core/CredentialStore.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "ui/StartRest.h"
#include "ui/ShownFiles.h"

#include <functional>

class Dialogs;
class QAbstractButton;
class QWidget;

// What every window and tab of the program shares: the folder, the boxes, the secrets, the
// program state (who is signed in, the level, the first day, the lists), and the main
// window's list refresh.
class AppContext {
public:
    AppContext(ProgramFolder folder, Dialogs& dialogs, CredentialStore& credentials)
        : folder(std::move(folder)), dialogs(dialogs), credentials(credentials), backups(this->folder)
    {}

    ProgramFolder folder;
    Dialogs& dialogs;
    CredentialStore& credentials;
    // While the program runs, every replaced shared file leaves a copy here.
    SharedFileBackups backups;
    ProgramState state;
    // What the parts show of the shared files, read again when a file is replaced from outside.
    ShownFiles shownFiles;
    QWidget* mainWindow = nullptr;
    std::function<void()> refreshLists = [] {};
    // The folder listings the refreshes read, held over spans that change no folder.
    FolderListings listings;

    // What the start reads for the parts not shown at first: run in the order added, right
    // after the main window's first frame, or at once where something needs it sooner.
    StartRest startRest;
    // From the first showing on, every handler finishes the start first: input that comes
    // before the rest has run finds the program as it would after it.
    void armStartRest() { m_startRestArmed = true; }

    // True while an FTP operation waits on the network; set by the FTP exchange.
    bool transferRunning = false;

    // Runs a handler; a failure stops it and shows the standard error box over `owner` (the
    // main window when none is given), so the window the user worked in stays in front.
    void run(const std::function<void()>& handler, QWidget* owner = nullptr);
    void onClick(QAbstractButton* button, std::function<void()> handler);

    // For handlers that write or delete local files: while a transfer runs they are
    // refused with a message, so no file changes under a transfer.
    void onFileChangeClick(QAbstractButton* button, std::function<void()> handler);
    bool refuseWhileTransferRunning(QWidget* owner = nullptr) const;

private:
    bool m_startRestArmed = false;
};

extern const char* const TransferRunningText;
