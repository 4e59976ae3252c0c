/*
 * Runs button handlers so that a thrown Failure or standard exception ends in an error box instead
 * of escaping into Qt's event loop. Both connect methods lead to run; the file-changing one first
 * checks for a running transfer.
 */
#include "ui/AppContext.h"

#include "core/Failure.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

#include <QAbstractButton>
#include <QWidget>

const char* const TransferRunningText = "Идёт обмен с FTP сервером. Дождитесь его окончания и повторите действие.";

void AppContext::run(const std::function<void()>& handler, QWidget* owner)
{
    QWidget* boxOwner = owner ? owner : mainWindow;
    try {
        // Inside the try, so an exception from here is shown too, and the handler is then skipped.
        if (m_startRestArmed)
            startRest.finish();
        handler();
    } catch (const Failure& failure) {
        showStandardError(dialogs, boxOwner, failure.message());
    } catch (const std::exception& error) {
        showStandardError(dialogs, boxOwner, QString::fromUtf8(error.what()));
    }
}

void AppContext::onClick(QAbstractButton* button, std::function<void()> handler)
{
    // The button is also the connection's context, so the connection and its captured pointer end
    // with it.
    QObject::connect(button, &QAbstractButton::clicked, button,
        [this, button, handler = std::move(handler)] { run(handler, button->window()); });
}

void AppContext::onFileChangeClick(QAbstractButton* button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [this, button, handler = std::move(handler)] {
        // Checked at each click, not when connecting.
        if (!refuseWhileTransferRunning(button->window()))
            run(handler, button->window());
    });
}

bool AppContext::refuseWhileTransferRunning(QWidget* owner) const
{
    if (!transferRunning)
        return false;
    dialogs.message(owner ? owner : mainWindow, applicationTitle(), QString::fromUtf8(TransferRunningText),
        BoxIcon::Information);
    return true;
}
