/*
 * Connects buttons to handlers so that each click passes through run, where exceptions become an
 * error box, and can first be refused while a transfer is running.
 */
#include "ui/AppContext.h"

#include "core/Failure.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

#include <QAbstractButton>

const char* const TransferRunningText = "Идёт обмен с FTP сервером. Дождитесь его окончания и повторите действие.";

void AppContext::run(const std::function<void()>& handler) const
{
    // Handlers are called from Qt signals, and an exception must not travel on into the event
    // loop. One that is neither a Failure nor a std::exception still passes through.
    try {
        handler();
    } catch (const Failure& failure) {
        showStandardError(dialogs, mainWindow, failure.message());
    } catch (const std::exception& error) {
        showStandardError(dialogs, mainWindow, QString::fromUtf8(error.what()));
    }
}

void AppContext::onClick(QAbstractButton* button, std::function<void()> handler) const
{
    // The lambda keeps a plain pointer to this context, which therefore has to outlive the button.
    QObject::connect(button, &QAbstractButton::clicked, button, [this, handler = std::move(handler)] { run(handler); });
}

void AppContext::onFileChangeClick(QAbstractButton* button, std::function<void()> handler) const
{
    QObject::connect(button, &QAbstractButton::clicked, button, [this, handler = std::move(handler)] {
        if (!refuseWhileTransferRunning())
            run(handler);
    });
}

bool AppContext::refuseWhileTransferRunning() const
{
    if (!transferRunning)
        return false;
    dialogs.message(mainWindow, applicationTitle(), QString::fromUtf8(TransferRunningText), BoxIcon::Information);
    return true;
}
